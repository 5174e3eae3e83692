#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"
#include "server/core/rate_limiter.h"

namespace server {

// Accounts and sessions: sign-in, token checks, nicknames, bans.
class AccountService {
 public:
  explicit AccountService(const CoreContext& ctx)
      : ctx_(ctx), newAccounts_(ctx.options().newAccountsPerAddressMinute) {}

  // A guest is known by auth_id when it is given, else by the device id d; other platforms by
  // (platform, auth_id), and only when the deployment trusts that platform. Every sign-in of an
  // account that is not banned mints a new token and makes it the account's only current one.
  // address is the caller's network address: it may create only so many accounts a minute.
  Result<AuthLoginInfo> SignIn(const AuthLoginRequest& req, std::string_view address = {});

  // The caller a token stands for: NoSession for a missing, unknown or withdrawn token,
  // Superseded when a later sign-in replaced it.
  Result<Caller> Authenticate(std::string_view token);
  // The body of a signed-in call must carry the caller's uid. allowNoId lets uid 0 through as
  // well, for the calls whose body carries no id.
  static Outcome CheckUid(const Caller& caller, int bodyUid, bool allowNoId = false);

  Outcome SetNickname(const Caller& caller, std::string_view nickname);
  // Banning ends every session of the account at once.
  Outcome SetBanned(int uid, bool banned);
  // Forgets the superseded tokens older than the options' sessionKeepDays; answers how many.
  Result<int64_t> PruneSessions();

  // The nickname as stored (trimmed) when it is acceptable: 2 to 12 characters, none of them a
  // control character, an invisible one (zero-width, fillers, joiners, variation selectors,
  // tags), one that changes the writing direction, or a space other than the plain one.
  // `key` receives the form that two names must not share.
  static std::optional<std::string> CheckNickname(std::string_view nickname, std::string* key,
                                                  std::string* why);
  static std::string DeviceHash(std::string_view deviceId);

 private:
  const CoreContext& ctx_;
  RateLimiter newAccounts_;
};

}  // namespace server
