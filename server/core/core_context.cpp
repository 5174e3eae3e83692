/*
 * Gives the services their clock, preferring the function set in the options, and checks a
 * caller's token hash against the account's current one.
 */
#include "server/core/core_context.h"

#include <chrono>
#include <optional>

namespace server {

int64_t CoreContext::Now() const {
  if (options_.now) return options_.now();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool HoldsCurrentSession(StoreSession& s, const Caller& caller) {
  std::optional<AccountRow> account = s.GetAccount(caller.uid, true);
  return account && account->sessionHash == caller.tokenHash;
}

}  // namespace server
