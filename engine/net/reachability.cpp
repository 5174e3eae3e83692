/*
 * Answers from the forced value first, then from the URL's host if it is loopback, and last from a
 * scan of the network interfaces. The scan's result is shared by both queries through one
 * function-local state, which has no lock, so calls must not overlap across threads. No name is
 * resolved here, so true does not promise that a server will answer.
 */
#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

namespace engine {
namespace {

struct State {
  std::optional<bool> override;
  bool cached = false;
  std::chrono::steady_clock::time_point checkedAt{};
  bool everChecked = false;
};

State& S() {
  static State s;
  return s;
}

bool AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the exchange itself find out
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // An entry may carry no address, so this test must come before the family is read.
    if (!i->ifa_addr) continue;
    int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = i->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

// The host part of "scheme://[user@]host[:port]/...", lower-cased, brackets kept off.
std::string HostOf(std::string_view url) {
  auto scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  std::string host;
  // A colon cannot end an IPv6 host, so the bracket does: "[::1]:80" gives "::1".
  if (url.starts_with("[")) {
    host = std::string(url.substr(1, url.find(']') - 1));
  } else {
    host = std::string(url.substr(0, url.find(':')));
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

bool IsLoopbackHost(const std::string& host) {
  return host == "localhost" || host.ends_with(".localhost") || host == "::1" ||
         host.starts_with("127.");
}

}  // namespace

bool Reachability::IsInternetReachable() {
  State& s = S();
  if (s.override) return *s.override;
  auto now = std::chrono::steady_clock::now();
  // The flag makes the first call scan whatever the clock reads.
  if (!s.everChecked || now - s.checkedAt > std::chrono::seconds(1)) {
    s.cached = AnyInterfaceUp();
    s.checkedAt = now;
    s.everChecked = true;
  }
  return s.cached;
}

bool Reachability::IsReachable(std::string_view url) {
  State& s = S();
  if (s.override) return *s.override;
  if (IsLoopbackHost(HostOf(url))) return true;
  return IsInternetReachable();
}

void Reachability::SetOverride(std::optional<bool> reachable) {
  S().override = reachable;
}

}  // namespace engine
