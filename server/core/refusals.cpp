/*
 * Keeps a running total per reason in a map behind a mutex; the first Count of a reason creates
 * its entry, and no method lowers or removes one.
 */
#include "server/core/refusals.h"

namespace server {

void Refusals::Count(std::string_view reason) {
  std::lock_guard lock(mutex_);
  // The transparent comparator looks up the string_view directly, so a string is built only for a
  // new reason.
  auto it = counts_.find(reason);
  if (it == counts_.end()) it = counts_.emplace(std::string(reason), 0).first;
  ++it->second;
}

uint64_t Refusals::Of(std::string_view reason) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(reason);
  return it == counts_.end() ? 0 : it->second;
}

std::vector<std::pair<std::string, uint64_t>> Refusals::All() const {
  std::lock_guard lock(mutex_);
  return {counts_.begin(), counts_.end()};
}

}  // namespace server
