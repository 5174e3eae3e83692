// The post box.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

namespace {
// Shared by OpenMails and GetMail, which append their own WHERE. The column order must match the
// indexes ToMail reads, and the trailing space keeps the joined SQL apart.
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

}  // namespace

// The postId and claimedAt of m are not written; the database answers the new id through
// RETURNING.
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

// Expiry is strict: at now = 100 a mail with expire_time 100 is already closed and one with 101 is
// open. The highest post_id comes first.
std::vector<MailRow> StoreSession::OpenMails(int uid, int64_t now, int limit) {
  static const std::string sql = std::string(kMailColumns) +
                                 "WHERE uid = $1 AND claimed_at IS NULL AND expire_time > $2 "
                                 "ORDER BY post_id DESC LIMIT $3";
  SqlResult r = Run(sql, {Int(uid), Int(now), Int(limit)});
  std::vector<MailRow> out;
  for (const SqlRow& row : r.rows) out.push_back(ToMail(row));
  return out;
}

// Uses the same conditions as OpenMails, so change both together, or the two will disagree on what
// is open.
bool StoreSession::HasOpenMail(int uid, int64_t now) {
  SqlResult r =
      Run("SELECT 1 FROM mails WHERE uid = $1 AND claimed_at IS NULL AND expire_time > $2 LIMIT 1",
          {Int(uid), Int(now)});
  return !r.rows.empty();
}

// Finds claimed and expired mails too, so the caller has to check claimedAt and expireTime itself.
std::optional<MailRow> StoreSession::GetMail(int postId, bool lock) {
  static const std::string sql = std::string(kMailColumns) + "WHERE post_id = $1";
  static const std::string locked = sql + " FOR UPDATE";
  SqlResult r = Run(LocksRows(lock) ? locked : sql, {Int(postId)});
  if (r.rows.empty()) return std::nullopt;
  return ToMail(r.rows[0]);
}

// The IS NULL condition keeps the time of the first claim. A repeated claim changes no row and the
// caller isn't told, so read claimedAt beforehand.
void StoreSession::ClaimMail(int postId, int64_t now) {
  Run("UPDATE mails SET claimed_at = $1 WHERE post_id = $2 AND claimed_at IS NULL",
      {Int(now), Int(postId)});
}

}  // namespace server
