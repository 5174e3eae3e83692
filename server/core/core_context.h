#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/core/refusals.h"
#include "server/store/store.h"

namespace server {

struct CoreOptions {
  // Whole seconds since 1970-01-01 UTC; the system clock when empty.
  std::function<int64_t()> now;
  // Sign-in platforms besides "guest" whose auth_id this deployment trusts, because a gateway in
  // front of the server has verified it. Empty: only guests may sign in.
  std::vector<std::string> trustedPlatforms;
  int rankingListSize = 100;  // top entries in a ranking answer
  int mailListSize = 100;     // mails in a post-box answer
  int sessionKeepDays = 30;   // superseded tokens are forgotten after this
  int mailDays = 30;          // default lifetime of a mail

  // What one player or address can make the server keep. Each refusal is counted by reason.
  int sessionsKeptPerAccount = 3;  // superseded tokens kept per account (they answer 70000)
  int sessionPruneMinutes = 60;    // how often superseded tokens past sessionKeepDays go
  int rankingGraceSeconds = 300;   // a week or day just ended still takes scores this long
  int rankingKeysPerPlayer = 20;   // keys one player may score under per board and period
  int customLogBytes = 16 * 1024;  // a logs/custom record, as stored
  int customLogsPerMinute = 30;    // logs/custom calls per player and minute
  // Accounts created per network address and minute; 0: no limit (behind a proxy that hides
  // the players' addresses, every player would share the proxy's).
  int newAccountsPerAddressMinute = 30;
};

// What every service shares: the store, the options and the clock.
class CoreContext {
 public:
  CoreContext(Store& store, CoreOptions options) : store_(store), options_(std::move(options)) {}
  Store& store() const { return store_; }
  const CoreOptions& options() const { return options_; }
  int64_t Now() const;
  Refusals& refusals() const { return refusals_; }

 private:
  Store& store_;
  CoreOptions options_;
  mutable Refusals refusals_;
};

// The signed-in caller of a request, as the token showed it.
struct Caller {
  int uid = 0;
  std::string tokenHash;
};

// Inside a write: whether the caller's token is still its account's current session. Locks the
// account row until the transaction ends, so a sign-in elsewhere is ordered before or after the
// write, never in between. A superseded caller must change nothing.
bool HoldsCurrentSession(StoreSession& s, const Caller& caller);

}  // namespace server
