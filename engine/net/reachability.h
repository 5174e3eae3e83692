#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Whether the network is there, as a phone's platform reports it: a quick local answer, never a
// request on the wire.
class Reachability {
 public:
  // True when some network interface other than loopback is up and has an address. Read from
  // the system at most once a second; never blocks.
  static bool IsInternetReachable();
  // Whether an exchange with the host of `url` can be tried: a loopback host (127.0.0.0/8,
  // ::1, localhost) always can, others when the internet is reachable.
  static bool IsReachable(std::string_view url);
  // Forces both answers (tests switching the device off line); nullopt: ask the system again.
  static void SetOverride(std::optional<bool> reachable);
};

}  // namespace engine
