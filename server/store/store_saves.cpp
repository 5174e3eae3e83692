// Saved records.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

namespace {
// The order ties the names to the SQL: index i is column i in Records and parameter $(i + 2) in
// the writes. For example "cards" has index 3, so it is bound as $5, the value for rec_cards. A
// new category needs every statement here changed with it.
constexpr std::string_view kRecordCategories[] = {"user",  "unit_card", "time",
                                                  "cards", "quests",    "upgrades"};
constexpr size_t kRecordCount = std::size(kRecordCategories);

int RecordIndex(std::string_view category) {
  for (size_t i = 0; i < kRecordCount; ++i)
    if (kRecordCategories[i] == category) return static_cast<int>(i);
  return -1;
}

// Here excluded is the row that was to be inserted. A NULL in it means the save did not carry that
// record, so COALESCE keeps the stored one; a stored record therefore can't be cleared this way.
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

// Fills $1 to $8 for the write statements: uid, the six records, then the time.
bool StoreSession::RecordParams(int uid, const std::vector<RecordRow>& records, int64_t now,
                                std::vector<SqlValue>& params) {
  // A slot that no record fills keeps this default, which the COALESCE in the statements has to
  // see as NULL.
  params.assign(kRecordCount + 2, SqlValue());
  params[0] = Int(uid);
  for (const RecordRow& r : records) {
    int i = RecordIndex(r.category);
    if (i < 0) {
      // No statement has run that could report this, so the session is failed by hand, and Run
      // then refuses what follows.
      failed_ = true;
      error_ = "unknown record category \"" + r.category + "\"";
      return false;
    }
    // If a category comes twice, the last one wins.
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

// In the insert form the acc part yields no row when the session check fails, so nothing is
// inserted. SQLite needs the WHERE true there: without it, it would read ON CONFLICT as the ON of
// a join.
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
    // The lock goes before the bracket that closes acc, giving "banned = 0 FOR UPDATE) INSERT". If
    // that text is reworded so that ") INSERT" is not found, insert throws.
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
  // The ninth value, $9 in both the update and the insert form.
  params.emplace_back(std::string(tokenHash));
  // No changed row can mean a first save or a refused session; the insert form below settles
  // which.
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
  // Columns that are NULL are skipped, so the result holds only the records that were saved, in
  // category order.
  for (size_t i = 0; i < kRecordCount; ++i)
    if (std::optional<std::string> data = r.rows[0].OptText(i))
      out.push_back({std::string(kRecordCategories[i]), std::move(*data)});
  return out;
}

}  // namespace server
