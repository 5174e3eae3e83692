// Accounts and sessions.
#include <algorithm>

#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

namespace {
// ToAccount reads these columns by position, so the two must change together. The trailing space
// lets callers append a WHERE clause.
constexpr std::string_view kAccountColumns =
    "SELECT uid, platform, nickname, banned, session_hash, created_at FROM accounts ";

AccountRow ToAccount(const SqlRow& r) {
  AccountRow a;
  a.uid = static_cast<int>(r.Int(0));
  a.platform = r.Text(1);
  // OptText keeps a NULL nickname or session hash apart from an empty one.
  a.nickname = r.OptText(2);
  a.banned = r.Int(3) != 0;
  a.sessionHash = r.OptText(4);
  a.createdAt = r.Int(5);
  return a;
}
}  // namespace

std::optional<AccountRow> StoreSession::FindAccount(std::string_view platform,
                                                    std::string_view authKey) {
  static const std::string sql =
      std::string(kAccountColumns) + "WHERE platform = $1 AND auth_key = $2";
  SqlResult r = Run(sql, {Text(platform), Text(authKey)});
  if (r.rows.empty()) return std::nullopt;
  return ToAccount(r.rows[0]);
}

std::optional<AccountRow> StoreSession::GetAccount(int uid, bool lock) {
  static const std::string sql = std::string(kAccountColumns) + "WHERE uid = $1";
  // FOR UPDATE holds the row until the transaction ends, so a value read here can be changed
  // without another writer slipping in between. SQLite has no such clause, hence the choice
  // through LocksRows.
  static const std::string locked = sql + " FOR UPDATE";
  SqlResult r = Run(LocksRows(lock) ? locked : sql, {Int(uid)});
  if (r.rows.empty()) return std::nullopt;
  return ToAccount(r.rows[0]);
}

std::optional<int> StoreSession::CreateAccount(std::string_view platform, std::string_view authKey,
                                               int64_t now) {
  // A sign-in creating the same account on another connection makes this one wait for it and
  // then do nothing.
  SqlResult r =
      Run("INSERT INTO accounts (platform, auth_key, created_at) VALUES ($1, $2, $3) "
          "ON CONFLICT (platform, auth_key) DO NOTHING RETURNING uid",
          {Text(platform), Text(authKey), Int(now)});
  // No row means the account already existed, or the statement failed; the existing uid is not
  // returned, so the caller has to look it up.
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

// Makes tokenHash the account's current session and thins out the older ones. The new row is
// inserted after the delete so that it does not count against the limit: with keepSuperseded 2 and
// four recent sessions, the newest two stay and the new one makes three. Sessions created before
// keepAfter go even when they are within the limit.
void StoreSession::StartSession(int uid, std::string_view tokenHash, std::string_view deviceHash,
                                int64_t now, int64_t keepAfter, int keepSuperseded) {
  // An empty device hash is stored as NULL, so accounts without one do not match each other in
  // DeviceBanned.
  Run("UPDATE accounts SET session_hash = $1, device_hash = $2 WHERE uid = $3",
      {Text(tokenHash), deviceHash.empty() ? SqlValue() : Text(deviceHash), Int(uid)});
  // token_hash breaks ties between equal times. A negative limit is raised to 0, which removes all
  // earlier sessions; SQLite would read a negative LIMIT as no limit.
  Run("DELETE FROM sessions WHERE uid = $1 AND (created_at < $2 OR token_hash NOT IN "
      "(SELECT token_hash FROM sessions WHERE uid = $1 ORDER BY created_at DESC, token_hash "
      "LIMIT $3))",
      {Int(uid), Int(keepAfter), Int(std::max(keepSuperseded, 0))});
  Run("INSERT INTO sessions (token_hash, uid, created_at) VALUES ($1, $2, $3)",
      {Text(tokenHash), Int(uid), Int(now)});
}

int64_t StoreSession::PruneSessions(int64_t before) {
  // An account's current session stays however old it is. Where session_hash is NULL the
  // comparison never holds, so that account's old sessions are deleted.
  return Run("DELETE FROM sessions WHERE created_at < $1 AND NOT EXISTS (SELECT 1 FROM accounts a "
             "WHERE a.uid = sessions.uid AND a.session_hash = sessions.token_hash)",
             {Int(before)})
      .changes;
}

int64_t StoreSession::SessionCount(int uid) {
  SqlResult r = Run("SELECT COUNT(*) FROM sessions WHERE uid = $1", {Int(uid)});
  // COUNT yields a row even for no sessions, so an empty result means the query failed, and 0
  // alone does not tell the two apart.
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

std::optional<SessionRow> StoreSession::FindSession(std::string_view tokenHash) {
  // A superseded session is still found, with current false, until it is deleted. A NULL
  // session_hash also falls to ELSE 0.
  SqlResult r =
      Run("SELECT s.uid, CASE WHEN a.session_hash = s.token_hash THEN 1 ELSE 0 END, a.banned "
          "FROM sessions s JOIN accounts a ON a.uid = s.uid WHERE s.token_hash = $1",
          {Text(tokenHash)});
  if (r.rows.empty()) return std::nullopt;
  SessionRow s;
  s.uid = static_cast<int>(r.rows[0].Int(0));
  s.current = r.rows[0].Int(1) != 0;
  s.banned = r.rows[0].Int(2) != 0;
  return s;
}

bool StoreSession::DeviceBanned(std::string_view deviceHash) {
  SqlResult r = Run("SELECT 1 FROM accounts WHERE device_hash = $1 AND banned <> 0 LIMIT 1",
                    {Text(deviceHash)});
  return !r.rows.empty();
}

bool StoreSession::SetBanned(int uid, bool banned) {
  // Banning also ends the sign-in: the current hash is cleared and the sessions are deleted.
  // Lifting the ban brings neither back. The result comes from the UPDATE, so it is false when no
  // account has this uid.
  SqlResult r = Run(banned ? "UPDATE accounts SET banned = 1, session_hash = NULL WHERE uid = $1"
                           : "UPDATE accounts SET banned = 0 WHERE uid = $1",
                    {Int(uid)});
  if (banned) Run("DELETE FROM sessions WHERE uid = $1", {Int(uid)});
  return r.changes > 0;
}

std::optional<int> StoreSession::NicknameOwner(std::string_view nicknameKey) {
  SqlResult r = Run("SELECT uid FROM accounts WHERE nickname_key = $1", {Text(nicknameKey)});
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

bool StoreSession::SetNickname(int uid, std::string_view nickname, std::string_view nicknameKey) {
  // Name and key change in one statement, so NicknameOwner cannot find the new key beside the old
  // name.
  return RunUnlessTaken("UPDATE accounts SET nickname = $1, nickname_key = $2 WHERE uid = $3",
                        {Text(nickname), Text(nicknameKey), Int(uid)});
}

int64_t StoreSession::AccountCount() {
  SqlResult r = Run("SELECT COUNT(*) FROM accounts");
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

}  // namespace server
