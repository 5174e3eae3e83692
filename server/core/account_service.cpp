#include "server/core/account_service.h"

#include <algorithm>

#include "server/core/session_token.h"

namespace server {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view kGuest = "guest";

}  // namespace

std::string AccountService::DeviceHash(std::string_view deviceId) {
  return deviceId.empty() ? std::string() : HashSecret("device", deviceId);
}

Result<AuthLoginInfo> AccountService::SignIn(const AuthLoginRequest& req) {
  Result<AuthLoginInfo> out;
  std::string platform = Lower(Trim(req.auth_platform.str()));
  std::string_view authId = req.auth_id.str();
  std::string_view device = req.d.str();
  std::string authKey;
  if (platform.empty()) {
    out.outcome = Outcome::Bad("auth_platform is required");
    return out;
  }
  if (platform == kGuest) {
    std::string_view id = authId.empty() ? device : authId;
    if (id.empty()) {
      out.outcome = Outcome::Bad("a guest sign-in needs the device id d");
      return out;
    }
    // Whoever knows a guest's key owns the account, so it is kept only as a hash.
    authKey = HashSecret("guest", id);
  } else {
    const auto& trusted = ctx_.options().trustedPlatforms;
    if (std::find(trusted.begin(), trusted.end(), platform) == trusted.end()) {
      out.outcome = Outcome::Forbidden("sign-in with " + platform + " is not enabled here");
      return out;
    }
    if (authId.empty()) {
      out.outcome = Outcome::Bad("auth_id is required for " + platform);
      return out;
    }
    authKey = std::string(authId);
  }

  std::optional<std::string> token = MintToken();
  if (!token) {
    out.outcome = Outcome::Failed("no random source for tokens");
    return out;
  }
  std::string tokenHash = HashSecret("token", *token);
  std::string deviceHash = DeviceHash(device);
  int64_t now = ctx_.Now();
  int64_t keepAfter = now - int64_t{ctx_.options().sessionKeepDays} * 86400;

  AuthLoginInfo info;
  bool banned = false, missing = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    info = AuthLoginInfo{};
    banned = missing = false;
    std::optional<AccountRow> account = s.FindAccount(platform, authKey);
    if (!account) {
      if (std::optional<int> uid = s.CreateAccount(platform, authKey, now)) {
        info.isNew = 1;
        account = AccountRow{};
        account->uid = *uid;
      } else {
        // Created by a sign-in that arrived together with this one.
        account = s.FindAccount(platform, authKey);
      }
      if (!account) {
        missing = !s.failed();
        return;
      }
    }
    info.uid = account->uid;
    info.isNickname = account->nickname && !account->nickname->empty() ? 1 : 0;
    if (account->banned) {
      banned = true;
      info.isBanned = 1;
      return;
    }
    s.StartSession(account->uid, tokenHash, deviceHash, now, keepAfter);
  });
  if (!st || missing) {
    out.outcome =
        Outcome::Failed("sign-in failed: " + (st ? "the account was not found" : st.error));
    return out;
  }
  if (!banned) info.token = *token;
  out.value = info;
  return out;
}

Result<Caller> AccountService::Authenticate(std::string_view token) {
  Result<Caller> out;
  if (token.empty()) {
    out.outcome = Outcome::NoSession();
    return out;
  }
  std::string hash = HashSecret("token", token);
  std::optional<SessionRow> session;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) { session = s.FindSession(hash); });
  if (!st) {
    out.outcome = Outcome::Failed("session check failed: " + st.error);
    return out;
  }
  if (!session || session->banned) {
    out.outcome = Outcome::NoSession();
    return out;
  }
  if (!session->current) {
    out.outcome = Outcome::Superseded();
    return out;
  }
  out.value = Caller{session->uid, std::move(hash)};
  return out;
}

Outcome AccountService::CheckUid(const Caller& caller, int bodyUid, bool allowNoId) {
  if (bodyUid == caller.uid || (allowNoId && bodyUid == 0)) return Outcome::Ok();
  return Outcome::Forbidden("uid does not match the signed-in account");
}

std::optional<std::string> AccountService::CheckNickname(std::string_view nickname,
                                                         std::string* key, std::string* why) {
  std::string_view name = Trim(nickname);
  size_t chars = 0;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) {
      *why = "the nickname holds a control character";
      return std::nullopt;
    }
    if ((c & 0xC0) != 0x80) ++chars;
  }
  if (chars < 2 || chars > 12) {
    *why = "a nickname has 2 to 12 characters";
    return std::nullopt;
  }
  *key = Lower(name);
  return std::string(name);
}

Outcome AccountService::SetNickname(const Caller& caller, std::string_view nickname) {
  std::string key, why;
  std::optional<std::string> name = CheckNickname(nickname, &key, &why);
  if (!name) return Outcome::Refused(Code::NicknameInvalid, why);
  Outcome result;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    if (!HoldsCurrentSession(s, caller)) {
      result = Outcome::Superseded();
      return;
    }
    std::optional<int> owner = s.NicknameOwner(key);
    if (owner && *owner != caller.uid) {
      result = Outcome::Refused(Code::NicknameTaken, "that nickname is taken");
      return;
    }
    // Another account may be taking the same name at this moment.
    result = s.SetNickname(caller.uid, *name, key)
                 ? Outcome::Ok()
                 : Outcome::Refused(Code::NicknameTaken, "that nickname is taken");
  });
  if (!st) return Outcome::Failed("nickname not saved: " + st.error);
  return result;
}

Outcome AccountService::SetBanned(int uid, bool banned) {
  bool found = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) { found = s.SetBanned(uid, banned); });
  if (!st) return Outcome::Failed(st.error);
  if (!found) return Outcome::NotFound("no account " + std::to_string(uid));
  return Outcome::Ok();
}

}  // namespace server
