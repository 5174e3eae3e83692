#include "server/store/store_session.h"

namespace server {
namespace {

SqlValue Opt(const std::optional<std::string>& s) {
  return s ? SqlValue(*s) : SqlValue(std::monostate{});
}
SqlValue Text(std::string_view s) {
  return SqlValue(std::string(s));
}
SqlValue Int(int64_t v) {
  return SqlValue(v);
}

std::optional<int64_t> OptInt(const SqlRow& r, size_t i) {
  if (r.IsNull(i)) return std::nullopt;
  return r.Int(i);
}

constexpr std::string_view kAccountColumns =
    "SELECT uid, platform, nickname, banned, session_hash, created_at FROM accounts ";

AccountRow ToAccount(const SqlRow& r) {
  AccountRow a;
  a.uid = static_cast<int>(r.Int(0));
  a.platform = r.Text(1);
  a.nickname = r.OptText(2);
  a.banned = r.Int(3) != 0;
  a.sessionHash = r.OptText(4);
  a.createdAt = r.Int(5);
  return a;
}

constexpr std::string_view kMailColumns =
    "SELECT post_id, uid, sender_uid, sender_nickname, reward_type, reward_id, reward_count, "
    "title, body, expire_time, claimed_at, created_at FROM mails ";

MailRow ToMail(const SqlRow& r) {
  MailRow m;
  m.postId = static_cast<int>(r.Int(0));
  m.uid = static_cast<int>(r.Int(1));
  m.senderUid = static_cast<int>(r.Int(2));
  m.senderNickname = r.Text(3);
  m.rewardType = r.Text(4);
  m.rewardId = static_cast<int>(r.Int(5));
  m.rewardCount = static_cast<int>(r.Int(6));
  m.title = r.Text(7);
  m.body = r.Text(8);
  m.expireTime = r.Int(9);
  m.claimedAt = OptInt(r, 10);
  m.createdAt = r.Int(11);
  return m;
}

// The first four columns: uid, score, info, updated_at.
ScoreRow ToScore(const SqlRow& r) {
  ScoreRow s;
  s.uid = static_cast<int>(r.Int(0));
  s.score = r.Double(1);
  s.info = r.OptText(2);
  s.updatedAt = r.Int(3);
  return s;
}

}  // namespace

SqlResult StoreSession::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  if (failed_) {
    SqlResult r;
    r.ok = false;
    r.error = error_;
    return r;
  }
  SqlResult r = c_.Exec(sql, params);
  if (!r.ok) {
    failed_ = true;
    error_ = r.error;
  }
  return r;
}

bool StoreSession::Script(std::string_view sql) {
  if (failed_) return false;
  SqlResult r = c_.ExecScript(sql);
  if (!r.ok) {
    failed_ = true;
    error_ = r.error;
  }
  return r.ok;
}

bool StoreSession::LocksRows(bool lock) const {
  return lock && c_.dialect() == Dialect::Postgres;
}

// ---- accounts and sessions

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
  static const std::string locked = sql + " FOR UPDATE";
  SqlResult r = Run(LocksRows(lock) ? locked : sql, {Int(uid)});
  if (r.rows.empty()) return std::nullopt;
  return ToAccount(r.rows[0]);
}

std::optional<int> StoreSession::CreateAccount(std::string_view platform, std::string_view authKey,
                                               int64_t now) {
  SqlResult r =
      Run("INSERT INTO accounts (platform, auth_key, created_at) VALUES ($1, $2, $3) RETURNING uid",
          {Text(platform), Text(authKey), Int(now)});
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

void StoreSession::StartSession(int uid, std::string_view tokenHash, std::string_view deviceHash,
                                int64_t now, int64_t keepAfter) {
  Run("UPDATE accounts SET session_hash = $1, device_hash = $2 WHERE uid = $3",
      {Text(tokenHash), deviceHash.empty() ? SqlValue() : Text(deviceHash), Int(uid)});
  Run("DELETE FROM sessions WHERE uid = $1 AND created_at < $2", {Int(uid), Int(keepAfter)});
  Run("INSERT INTO sessions (token_hash, uid, created_at) VALUES ($1, $2, $3)",
      {Text(tokenHash), Int(uid), Int(now)});
}

std::optional<SessionRow> StoreSession::FindSession(std::string_view tokenHash) {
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

void StoreSession::SetNickname(int uid, std::string_view nickname, std::string_view nicknameKey) {
  Run("UPDATE accounts SET nickname = $1, nickname_key = $2 WHERE uid = $3",
      {Text(nickname), Text(nicknameKey), Int(uid)});
}

int64_t StoreSession::AccountCount() {
  SqlResult r = Run("SELECT COUNT(*) FROM accounts");
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

// ---- records

namespace {
constexpr std::string_view kRecordCategories[] = {"user",  "unit_card", "time",
                                                  "cards", "quests",    "upgrades"};
constexpr size_t kRecordCount = std::size(kRecordCategories);

int RecordIndex(std::string_view category) {
  for (size_t i = 0; i < kRecordCount; ++i)
    if (kRecordCategories[i] == category) return static_cast<int>(i);
  return -1;
}

constexpr std::string_view kRecordUpdate =
    " ON CONFLICT (uid) DO UPDATE SET "
    "rec_user = COALESCE(excluded.rec_user, saves.rec_user), "
    "rec_unit_card = COALESCE(excluded.rec_unit_card, saves.rec_unit_card), "
    "rec_time = COALESCE(excluded.rec_time, saves.rec_time), "
    "rec_cards = COALESCE(excluded.rec_cards, saves.rec_cards), "
    "rec_quests = COALESCE(excluded.rec_quests, saves.rec_quests), "
    "rec_upgrades = COALESCE(excluded.rec_upgrades, saves.rec_upgrades), "
    "updated_at = excluded.updated_at";
}  // namespace

bool StoreSession::RecordParams(int uid, const std::vector<RecordRow>& records, int64_t now,
                                std::vector<SqlValue>& params) {
  params.assign(kRecordCount + 2, SqlValue());
  params[0] = Int(uid);
  for (const RecordRow& r : records) {
    int i = RecordIndex(r.category);
    if (i < 0) {
      failed_ = true;
      error_ = "unknown record category \"" + r.category + "\"";
      return false;
    }
    params[static_cast<size_t>(i) + 1] = r.data;
  }
  params[kRecordCount + 1] = Int(now);
  return true;
}

void StoreSession::PutRecords(int uid, const std::vector<RecordRow>& records, int64_t now) {
  static const std::string sql =
      "INSERT INTO saves (uid, rec_user, rec_unit_card, rec_time, rec_cards, rec_quests, "
      "rec_upgrades, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)" +
      std::string(kRecordUpdate);
  std::vector<SqlValue> params;
  if (RecordParams(uid, records, now, params)) Run(sql, params);
}

bool StoreSession::PutRecordsIfCurrent(int uid, std::string_view tokenHash,
                                       const std::vector<RecordRow>& records, int64_t now) {
  // One round trip per save: the session check, the lock and the write together.
  static const std::string sqlite =
      "WITH acc AS (SELECT uid FROM accounts WHERE uid = $1 AND session_hash = $9 AND banned = 0) "
      "INSERT INTO saves (uid, rec_user, rec_unit_card, rec_time, rec_cards, rec_quests, "
      "rec_upgrades, updated_at) SELECT acc.uid, CAST($2 AS TEXT), CAST($3 AS TEXT), "
      "CAST($4 AS TEXT), CAST($5 AS TEXT), CAST($6 AS TEXT), CAST($7 AS TEXT), "
      "CAST($8 AS BIGINT) FROM acc WHERE true" +
      std::string(kRecordUpdate);
  static const std::string postgres = [] {
    std::string s = sqlite;
    s.insert(s.find(") INSERT"), " FOR UPDATE");
    return s;
  }();
  // Most saves replace a row that exists: try that first, with one look-up.
  static const std::string update =
      "UPDATE saves SET rec_user = COALESCE($2, rec_user), "
      "rec_unit_card = COALESCE($3, rec_unit_card), rec_time = COALESCE($4, rec_time), "
      "rec_cards = COALESCE($5, rec_cards), rec_quests = COALESCE($6, rec_quests), "
      "rec_upgrades = COALESCE($7, rec_upgrades), updated_at = $8 "
      "WHERE uid = $1 AND EXISTS (SELECT 1 FROM accounts a WHERE a.uid = $1 AND "
      "a.session_hash = $9 AND a.banned = 0)";
  std::vector<SqlValue> params;
  if (!RecordParams(uid, records, now, params)) return false;
  params.emplace_back(std::string(tokenHash));
  if (c_.dialect() == Dialect::Sqlite && Run(update, params).changes > 0) return true;
  return Run(c_.dialect() == Dialect::Postgres ? postgres : sqlite, params).changes > 0;
}

std::vector<RecordRow> StoreSession::Records(int uid) {
  SqlResult r =
      Run("SELECT rec_user, rec_unit_card, rec_time, rec_cards, rec_quests, rec_upgrades "
          "FROM saves WHERE uid = $1",
          {Int(uid)});
  std::vector<RecordRow> out;
  if (r.rows.empty()) return out;
  for (size_t i = 0; i < kRecordCount; ++i)
    if (std::optional<std::string> data = r.rows[0].OptText(i))
      out.push_back({std::string(kRecordCategories[i]), std::move(*data)});
  return out;
}

// ---- rankings

std::optional<ScoreRow> StoreSession::GetScore(const Board& b, int uid) {
  SqlResult r =
      Run("SELECT uid, score, info, updated_at FROM scores "
          "WHERE board = $1 AND rank_key = $2 AND period = $3 AND uid = $4",
          {Text(b.board), Text(b.key), Int(b.period), Int(uid)});
  if (r.rows.empty()) return std::nullopt;
  return ToScore(r.rows[0]);
}

void StoreSession::PutScore(const Board& b, const ScoreRow& row) {
  Run("INSERT INTO scores (board, rank_key, period, uid, score, info, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) "
      "ON CONFLICT (board, rank_key, period, uid) DO UPDATE SET score = excluded.score, "
      "info = excluded.info, updated_at = excluded.updated_at",
      {Text(b.board), Text(b.key), Int(b.period), Int(row.uid), SqlValue(row.score), Opt(row.info),
       Int(row.updatedAt)});
}

int64_t StoreSession::CountScores(const Board& b) {
  SqlResult r =
      Run("SELECT COUNT(*) FROM scores s JOIN accounts a ON a.uid = s.uid "
          "WHERE s.board = $1 AND s.rank_key = $2 AND s.period = $3 AND a.banned = 0",
          {Text(b.board), Text(b.key), Int(b.period)});
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

int64_t StoreSession::CountAbove(const Board& b, double score) {
  SqlResult r =
      Run("SELECT COUNT(*) FROM scores s JOIN accounts a ON a.uid = s.uid "
          "WHERE s.board = $1 AND s.rank_key = $2 AND s.period = $3 AND a.banned = 0 "
          "AND s.score > $4",
          {Text(b.board), Text(b.key), Int(b.period), SqlValue(score)});
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

std::vector<ScoreRow> StoreSession::TopScores(const Board& b, int limit) {
  SqlResult r =
      Run("SELECT s.uid, s.score, s.info, s.updated_at, a.nickname "
          "FROM scores s JOIN accounts a ON a.uid = s.uid "
          "WHERE s.board = $1 AND s.rank_key = $2 AND s.period = $3 AND a.banned = 0 "
          "ORDER BY s.score DESC, s.updated_at ASC, s.uid ASC LIMIT $4",
          {Text(b.board), Text(b.key), Int(b.period), Int(limit)});
  std::vector<ScoreRow> out;
  for (const SqlRow& row : r.rows) {
    ScoreRow s = ToScore(row);
    s.nickname = row.OptText(4);
    out.push_back(std::move(s));
  }
  return out;
}

// ---- post box

std::optional<int> StoreSession::InsertMail(const MailRow& m) {
  SqlResult r = Run(
      "INSERT INTO mails (uid, sender_uid, sender_nickname, reward_type, reward_id, reward_count, "
      "title, body, expire_time, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) "
      "RETURNING post_id",
      {Int(m.uid), Int(m.senderUid), Text(m.senderNickname), Text(m.rewardType), Int(m.rewardId),
       Int(m.rewardCount), Text(m.title), Text(m.body), Int(m.expireTime), Int(m.createdAt)});
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

std::vector<MailRow> StoreSession::OpenMails(int uid, int64_t now, int limit) {
  static const std::string sql = std::string(kMailColumns) +
                                 "WHERE uid = $1 AND claimed_at IS NULL AND expire_time > $2 "
                                 "ORDER BY post_id DESC LIMIT $3";
  SqlResult r = Run(sql, {Int(uid), Int(now), Int(limit)});
  std::vector<MailRow> out;
  for (const SqlRow& row : r.rows) out.push_back(ToMail(row));
  return out;
}

bool StoreSession::HasOpenMail(int uid, int64_t now) {
  SqlResult r =
      Run("SELECT 1 FROM mails WHERE uid = $1 AND claimed_at IS NULL AND expire_time > $2 LIMIT 1",
          {Int(uid), Int(now)});
  return !r.rows.empty();
}

std::optional<MailRow> StoreSession::GetMail(int postId, bool lock) {
  static const std::string sql = std::string(kMailColumns) + "WHERE post_id = $1";
  static const std::string locked = sql + " FOR UPDATE";
  SqlResult r = Run(LocksRows(lock) ? locked : sql, {Int(postId)});
  if (r.rows.empty()) return std::nullopt;
  return ToMail(r.rows[0]);
}

void StoreSession::ClaimMail(int postId, int64_t now) {
  Run("UPDATE mails SET claimed_at = $1 WHERE post_id = $2 AND claimed_at IS NULL",
      {Int(now), Int(postId)});
}

// ---- configuration and settings

std::vector<ConfigRow> StoreSession::ConfigEntries() {
  SqlResult r = Run("SELECT id, key, value, filter_text, type FROM config_entries ORDER BY id");
  std::vector<ConfigRow> out;
  for (const SqlRow& row : r.rows)
    out.push_back(
        {static_cast<int>(row.Int(0)), row.Text(1), row.Text(2), row.OptText(3), row.OptText(4)});
  return out;
}

void StoreSession::PutConfig(std::string_view key, std::string_view value,
                             std::optional<std::string> filter, std::optional<std::string> type) {
  Run("INSERT INTO config_entries (key, value, filter_text, type) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value, filter_text = excluded.filter_text, "
      "type = excluded.type",
      {Text(key), Text(value), Opt(filter), Opt(type)});
}

bool StoreSession::DeleteConfig(std::string_view key) {
  return Run("DELETE FROM config_entries WHERE key = $1", {Text(key)}).changes > 0;
}

std::optional<std::string> StoreSession::Setting(std::string_view name) {
  SqlResult r = Run("SELECT value FROM settings WHERE name = $1", {Text(name)});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Text(0);
}

void StoreSession::PutSetting(std::string_view name, std::string_view value) {
  Run("INSERT INTO settings (name, value) VALUES ($1, $2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      {Text(name), Text(value)});
}

bool StoreSession::IsNonStoreVersion(int version) {
  return !Run("SELECT 1 FROM nonstore_versions WHERE version = $1", {Int(version)}).rows.empty();
}

void StoreSession::SetNonStoreVersion(int version, bool nonStore) {
  if (nonStore)
    Run("INSERT INTO nonstore_versions (version) VALUES ($1) ON CONFLICT (version) DO NOTHING",
        {Int(version)});
  else
    Run("DELETE FROM nonstore_versions WHERE version = $1", {Int(version)});
}

std::vector<int> StoreSession::NonStoreVersions() {
  std::vector<int> out;
  for (const SqlRow& row : Run("SELECT version FROM nonstore_versions ORDER BY version").rows)
    out.push_back(static_cast<int>(row.Int(0)));
  return out;
}

// ---- balance documents

std::optional<int> StoreSession::CurrentBalanceVersion() {
  SqlResult r = Run("SELECT MAX(version) FROM balance_documents");
  if (r.rows.empty() || r.rows[0].IsNull(0)) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

std::optional<std::string> StoreSession::BalanceDocument(int version) {
  SqlResult r = Run("SELECT body FROM balance_documents WHERE version = $1", {Int(version)});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Text(0);
}

std::optional<int> StoreSession::PublishBalance(std::string_view body, int64_t now) {
  // Inside the write transaction nobody else can take the same number: SQLite has one writer,
  // and on PostgreSQL the primary key makes a racing publisher fail and retry alone.
  SqlResult r =
      Run("INSERT INTO balance_documents (version, body, published_at) "
          "SELECT COALESCE(MAX(version), 0) + 1, $1, $2 FROM balance_documents RETURNING version",
          {Text(body), Int(now)});
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

void StoreSession::PublishFirstBalance(std::string_view body, int64_t now) {
  Run("INSERT INTO balance_documents (version, body, published_at) VALUES (1, $1, $2) "
      "ON CONFLICT (version) DO NOTHING",
      {Text(body), Int(now)});
}

void StoreSession::InsertLog(int uid, std::string_view category, std::string_view body,
                             int64_t now) {
  Run("INSERT INTO custom_logs (uid, category, body, created_at) VALUES ($1, $2, $3, $4)",
      {Int(uid), Text(category), Text(body), Int(now)});
}

}  // namespace server
