// Rankings.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

namespace {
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

// Reads scores alone, without the join to accounts, so a banned player's own score is still found
// and nickname stays unset.
std::optional<ScoreRow> StoreSession::GetScore(const Board& b, int uid) {
  SqlResult r =
      Run("SELECT uid, score, info, updated_at FROM scores "
          "WHERE board = $1 AND rank_key = $2 AND period = $3 AND uid = $4",
          {Text(b.board), Text(b.key), Int(b.period), Int(uid)});
  if (r.rows.empty()) return std::nullopt;
  return ToScore(r.rows[0]);
}

// Replaces the stored score without comparing, even by a lower one, so keeping a best score is up
// to the caller. The nickname of row is not stored here.
void StoreSession::PutScore(const Board& b, const ScoreRow& row) {
  Run("INSERT INTO scores (board, rank_key, period, uid, score, info, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) "
      "ON CONFLICT (board, rank_key, period, uid) DO UPDATE SET score = excluded.score, "
      "info = excluded.info, updated_at = excluded.updated_at",
      {Text(b.board), Text(b.key), Int(b.period), Int(row.uid), SqlValue(row.score), Opt(row.info),
       Int(row.updatedAt)});
}

// The inner join also leaves out scores whose uid has no account.
int64_t StoreSession::CountScores(const Board& b) {
  SqlResult r =
      Run("SELECT COUNT(*) FROM scores s JOIN accounts a ON a.uid = s.uid "
          "WHERE s.board = $1 AND s.rank_key = $2 AND s.period = $3 AND a.banned = 0",
          {Text(b.board), Text(b.key), Int(b.period)});
  // COUNT(*) gives one row even for an empty board, so no rows means the statement failed.
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

// The upsert in PutScore keeps one row per board, key, period and uid, so counting rows counts
// distinct keys.
int64_t StoreSession::CountPlayerKeys(std::string_view board, int period, int uid) {
  SqlResult r = Run("SELECT COUNT(*) FROM scores WHERE uid = $1 AND board = $2 AND period = $3",
                    {Int(uid), Text(board), Int(period)});
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

// Only strictly higher scores count, so ties get the same answer: with 90, 80 and 80, a score of
// 80 gives 1, which is rank 2 for both.
int64_t StoreSession::CountAbove(const Board& b, double score) {
  SqlResult r =
      Run("SELECT COUNT(*) FROM scores s JOIN accounts a ON a.uid = s.uid "
          "WHERE s.board = $1 AND s.rank_key = $2 AND s.period = $3 AND a.banned = 0 "
          "AND s.score > $4",
          {Text(b.board), Text(b.key), Int(b.period), SqlValue(score)});
  return r.rows.empty() ? 0 : r.rows[0].Int(0);
}

// Equal scores are ordered by the earlier updated_at and then the lower uid, so the order is fixed
// even though CountAbove gives tied players the same number.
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
    // Column 4 follows the four that ToScore reads, and only this query selects it.
    s.nickname = row.OptText(4);
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace server
