#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// What the server refused because a limit was reached, counted by reason ("body_too_large",
// "new_accounts_per_address", …) for the metrics. Reasons are a fixed set of names chosen by
// the code, never text from a request. Safe to use from any thread.
class Refusals {
 public:
  void Count(std::string_view reason);
  uint64_t Of(std::string_view reason) const;
  std::vector<std::pair<std::string, uint64_t>> All() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, uint64_t, std::less<>> counts_;
};

}  // namespace server
