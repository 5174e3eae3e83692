#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// Accounts and sessions: sign-in, token checks, nicknames, bans.
class AccountService {
 public:
  explicit AccountService(const CoreContext& ctx) : ctx_(ctx) {}

  // A guest is known by auth_id when it is given, else by the device id d; other platforms by
  // (platform, auth_id), and only when the deployment trusts that platform. Every sign-in of an
  // account that is not banned mints a new token and makes it the account's only current one.
  Result<AuthLoginInfo> SignIn(const AuthLoginRequest& req);

  // The caller a token stands for: NoSession for a missing, unknown or withdrawn token,
  // Superseded when a later sign-in replaced it.
  Result<Caller> Authenticate(std::string_view token);
  // The body of a signed-in call must carry the caller's uid. allowNoId lets uid 0 through as
  // well, for the calls whose body carries no id.
  static Outcome CheckUid(const Caller& caller, int bodyUid, bool allowNoId = false);

  Outcome SetNickname(const Caller& caller, std::string_view nickname);
  // Banning ends every session of the account at once.
  Outcome SetBanned(int uid, bool banned);

  // The nickname as stored (trimmed) when it is acceptable: 2 to 12 characters, no control
  // characters. `key` receives the form that two names must not share.
  static std::optional<std::string> CheckNickname(std::string_view nickname, std::string* key,
                                                  std::string* why);
  static std::string DeviceHash(std::string_view deviceId);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
