#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/sql_connection.h"
#include "server/store/store_rows.h"

namespace server {

// The data operations of the server on one connection. The first failing statement marks the
// session failed; later operations then do nothing and answer empty values, and the caller
// (Store) rolls the transaction back and reports the error.
class StoreSession {
 public:
  explicit StoreSession(SqlConnection& c) : c_(c) {}

  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

  // Accounts and sessions.
  std::optional<AccountRow> FindAccount(std::string_view platform, std::string_view authKey);
  // lock: hold the row until the transaction ends, so a sign-in elsewhere waits for us.
  std::optional<AccountRow> GetAccount(int uid, bool lock = false);
  // A new account, unless one with that key exists (also one that a sign-in elsewhere is
  // creating at this moment): then nullopt, and the session stays usable.
  std::optional<int> CreateAccount(std::string_view platform, std::string_view authKey,
                                   int64_t now);
  // Makes tokenHash the account's current session and forgets its superseded sessions older
  // than keepAfter, and all but the newest keepSuperseded of the others.
  void StartSession(int uid, std::string_view tokenHash, std::string_view deviceHash, int64_t now,
                    int64_t keepAfter, int keepSuperseded);
  // Forgets every account's superseded sessions older than `before`; answers how many.
  int64_t PruneSessions(int64_t before);
  int64_t SessionCount(int uid);
  std::optional<SessionRow> FindSession(std::string_view tokenHash);
  bool DeviceBanned(std::string_view deviceHash);
  // Answers false when there is no such account. Banning also ends every session.
  bool SetBanned(int uid, bool banned);
  std::optional<int> NicknameOwner(std::string_view nicknameKey);
  // False, changing nothing, when another account holds the key (also one that is taking it
  // at this moment).
  bool SetNickname(int uid, std::string_view nickname, std::string_view nicknameKey);
  int64_t AccountCount();

  // Saved records: one per category and account, all of an account's in one row, so that a
  // save is one statement and touches one place. A save replaces the records it carries and
  // keeps the others. Categories: user, unit_card, time, cards, quests, upgrades; another
  // fails the session.
  void PutRecords(int uid, const std::vector<RecordRow>& records, int64_t now);
  // The same, in one statement, only while tokenHash is the account's current session and the
  // account is not banned (the account row stays locked until the transaction ends, so a
  // sign-in elsewhere is ordered after it). False when nothing was stored for that reason.
  bool PutRecordsIfCurrent(int uid, std::string_view tokenHash,
                           const std::vector<RecordRow>& records, int64_t now);
  std::vector<RecordRow> Records(int uid);

  // Rankings. Banned accounts are left out of counts and lists.
  std::optional<ScoreRow> GetScore(const Board& b, int uid);
  void PutScore(const Board& b, const ScoreRow& row);
  int64_t CountScores(const Board& b);
  // The keys the player holds a score under on this board in this period.
  int64_t CountPlayerKeys(std::string_view board, int period, int uid);
  int64_t CountAbove(const Board& b, double score);
  std::vector<ScoreRow> TopScores(const Board& b, int limit);

  // Post box.
  std::optional<int> InsertMail(const MailRow& m);
  std::vector<MailRow> OpenMails(int uid, int64_t now, int limit);
  bool HasOpenMail(int uid, int64_t now);
  std::optional<MailRow> GetMail(int postId, bool lock = false);
  void ClaimMail(int postId, int64_t now);

  // Configuration entries for the game, and the operator's settings.
  std::vector<ConfigRow> ConfigEntries();
  void PutConfig(std::string_view key, std::string_view value, std::optional<std::string> filter,
                 std::optional<std::string> type);
  bool DeleteConfig(std::string_view key);
  std::optional<std::string> Setting(std::string_view name);
  void PutSetting(std::string_view name, std::string_view value);
  bool IsNonStoreVersion(int version);
  void SetNonStoreVersion(int version, bool nonStore);
  std::vector<int> NonStoreVersions();

  // Balance documents by version; the highest is the current one.
  std::optional<int> CurrentBalanceVersion();
  std::optional<std::string> BalanceDocument(int version);
  // Publishes as the next version and answers it.
  std::optional<int> PublishBalance(std::string_view body, int64_t now);
  // Publishes as version 1 unless a document exists already.
  void PublishFirstBalance(std::string_view body, int64_t now);

  void InsertLog(int uid, std::string_view category, std::string_view body, int64_t now);

  // Statement helpers, also for the store itself.
  SqlResult Run(std::string_view sql, const std::vector<SqlValue>& params = {});
  bool Script(std::string_view sql);
  // Runs a statement that a unique key may refuse, inside a savepoint, so that the refusal
  // leaves the transaction usable: answers false, having changed nothing, when the key refused
  // it (the session fails for any other error).
  bool RunUnlessTaken(std::string_view sql, const std::vector<SqlValue>& params);

 private:
  // Whether a read that asks for a lock takes one with FOR UPDATE (SQLite's single writer
  // already excludes everyone else).
  bool LocksRows(bool lock) const;
  bool RecordParams(int uid, const std::vector<RecordRow>& records, int64_t now,
                    std::vector<SqlValue>& params);

  SqlConnection& c_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace server
