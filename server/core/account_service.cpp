/*
 * Signs players in, checks their tokens and keeps nicknames and bans, with accounts and sessions
 * held in the store. SignIn finds or creates the account and starts a session under the hash of a
 * fresh token; Authenticate later hashes the presented token the same way and yields a Caller.
 * SetNickname takes such a Caller and checks inside its write that the session is still current.
 * Store callbacks hand their results out through captured variables, so the store status decides
 * whether those count.
 */
#include "server/core/account_service.h"

#include <algorithm>

#include "server/core/session_token.h"

namespace server {
namespace {

// Folds only A to Z, so the bytes of longer UTF-8 sequences pass unchanged and the result stays
// valid UTF-8.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  // The result is a view into the caller's text, which must outlive it.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view kGuest = "guest";

// The code point at the start of s and its length in bytes; 0 when s does not start with a
// valid UTF-8 sequence.
size_t DecodeUtf8(std::string_view s, char32_t* cp) {
  // Reads s[0] without a length check, so s must not be empty.
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  unsigned char c = b(0);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  // The lead byte gives the length. C0 and C1 could only start overlong forms, F5 and above would
  // pass 0x10FFFF, and 80 to BF are continuation bytes, so none of these can start a character.
  size_t n = c >= 0xC2 && c <= 0xDF   ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0) return 0;
  for (size_t i = 1; i < n; ++i)
    if (!cont(i)) return 0;
  // Keeps the lead byte's payload bits, then appends six from each continuation byte: C3 A9 gives
  // 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t v = c & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) v = (v << 6) | (b(i) & 0x3F);
  // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to 0,
  // below 0x800, and is refused as overlong; ED A0 80 gives 0xD800, a surrogate, and is refused
  // too.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < least[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

// Characters that show nothing, or that turn the text around them, so that one name can pass
// for another: format characters (zero-width spaces and joiners, direction marks, embeddings
// and isolates, the byte-order mark, soft hyphen, invisible operators, tags), fillers that
// render blank, variation selectors, and every space but the plain one.
bool IsHiddenCharacter(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kHidden[] = {
      {0x00A0, 0x00A0},   {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},
      {0x115F, 0x1160},   {0x1680, 0x1680}, {0x17B4, 0x17B5},   {0x180B, 0x180F},
      {0x2000, 0x200F},   {0x2028, 0x202F}, {0x205F, 0x206F},   {0x2800, 0x2800},
      {0x3000, 0x3000},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
      {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  };
  for (const Range& r : kHidden)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

}  // namespace

std::string AccountService::DeviceHash(std::string_view deviceId) {
  // Without a device id there is no hash, so such callers do not all share one; CheckVersion skips
  // its ban lookup on the empty result.
  return deviceId.empty() ? std::string() : HashSecret("device", deviceId);
}

Result<AuthLoginInfo> AccountService::SignIn(const AuthLoginRequest& req,
                                             std::string_view address) {
  Result<AuthLoginInfo> out;
  // The comparisons below are exact, so an entry in trustedPlatforms matches only if it is written
  // in lower case.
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

  // Minted before any write, so a failing random source leaves no account behind. The store
  // receives only the hash; the plain token goes out in the answer.
  std::optional<std::string> token = MintToken();
  if (!token) {
    out.outcome = Outcome::Failed("no random source for tokens");
    return out;
  }
  std::string tokenHash = HashSecret("token", *token);
  std::string deviceHash = DeviceHash(device);
  int64_t now = ctx_.Now();
  int64_t keepAfter = now - int64_t{ctx_.options().sessionKeepDays} * 86400;

  // An address that has created its share of accounts this minute may still sign in to the
  // ones it has.
  if (!newAccounts_.HasRoom(address, now)) {
    bool exists = false;
    StoreStatus found = ctx_.store().Read(
        [&](StoreSession& s) { exists = s.FindAccount(platform, authKey).has_value(); });
    // A failed lookup does not refuse here; the write below still runs and reports its own status.
    if (found && !exists) {
      ctx_.refusals().Count("new_accounts_per_address");
      out.outcome = Outcome::TooMany("too many new accounts from this address; try again later");
      return out;
    }
  }

  AuthLoginInfo info;
  bool banned = false, missing = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    // Clears whatever an earlier run of this callback may have left, so the captured results
    // describe one run only.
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
        // A second miss without a storage error is reported as a missing account; with one,
        // missing stays false and the store status is left to tell.
        missing = !s.failed();
        return;
      }
    }
    info.uid = account->uid;
    info.isNickname = account->nickname && !account->nickname->empty() ? 1 : 0;
    // A ban is not an error outcome: the answer carries the uid and isBanned, but no session
    // starts and no token is returned.
    if (account->banned) {
      banned = true;
      info.isBanned = 1;
      return;
    }
    s.StartSession(account->uid, tokenHash, deviceHash, now, keepAfter,
                   ctx_.options().sessionsKeptPerAccount);
  });
  if (!st || missing) {
    out.outcome =
        Outcome::Failed("sign-in failed: " + (st ? "the account was not found" : st.error));
    return out;
  }
  // Counted only after the write has succeeded, so failed attempts and sign-ins to existing
  // accounts use up none of the address's share.
  if (info.isNew) newAccounts_.Count(address, now);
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
  // Tested before current, so a banned account's superseded token answers NoSession rather than
  // Superseded.
  if (!session || session->banned) {
    out.outcome = Outcome::NoSession();
    return out;
  }
  if (!session->current) {
    out.outcome = Outcome::Superseded();
    return out;
  }
  // The hash travels with the uid so that HoldsCurrentSession can compare it again inside a later
  // write.
  out.value = Caller{session->uid, std::move(hash)};
  return out;
}

Outcome AccountService::CheckUid(const Caller& caller, int bodyUid, bool allowNoId) {
  if (bodyUid == caller.uid || (allowNoId && bodyUid == 0)) return Outcome::Ok();
  return Outcome::Forbidden("uid does not match the signed-in account");
}

// Sets key only on success and why only on refusal.
std::optional<std::string> AccountService::CheckNickname(std::string_view nickname,
                                                         std::string* key, std::string* why) {
  std::string_view name = Trim(nickname);
  size_t chars = 0;
  for (size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(name.substr(i), &cp);
    if (n == 0) {
      *why = "the nickname is not valid UTF-8";
      return std::nullopt;
    }
    // Steps by bytes but counts code points: a two-byte letter such as C3 A9 adds 2 to i and 1 to
    // chars.
    i += n;
    ++chars;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      *why = "the nickname holds a control character";
      return std::nullopt;
    }
    if (IsHiddenCharacter(cp)) {
      *why = "the nickname holds an invisible or direction-changing character";
      return std::nullopt;
    }
  }
  // Checked after trimming, so one letter between spaces counts as 1 and is refused.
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
    // Comes first because it locks the account row; a sign-in elsewhere then cannot replace the
    // session between this check and the change.
    if (!HoldsCurrentSession(s, caller)) {
      result = Outcome::Superseded();
      return;
    }
    std::optional<int> owner = s.NicknameOwner(key);
    // An account may take its own name again, for instance to change only its capitals, which
    // leaves the key the same.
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

Result<int64_t> AccountService::PruneSessions() {
  Result<int64_t> out;
  // The same cut-off that SignIn passes to StartSession: with 30 days, 2,592,000 seconds before
  // now.
  int64_t before = ctx_.Now() - int64_t{ctx_.options().sessionKeepDays} * 86400;
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { out.value = s.PruneSessions(before); });
  if (!st) out.outcome = Outcome::Failed("sessions not pruned: " + st.error);
  return out;
}

Outcome AccountService::SetBanned(int uid, bool banned) {
  bool found = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) { found = s.SetBanned(uid, banned); });
  // A failed write can leave found false as well, so the status is tested first.
  if (!st) return Outcome::Failed(st.error);
  if (!found) return Outcome::NotFound("no account " + std::to_string(uid));
  return Outcome::Ok();
}

}  // namespace server
