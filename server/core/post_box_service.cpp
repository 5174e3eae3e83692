/*
 * Lists, claims and creates mails, each operation doing its store work in a single Read or Write
 * call. The closures leave their findings in local variables and the outcome is built after the
 * call returns, where a store failure takes precedence over whatever the closure found. Times are
 * in seconds of the server's clock, read once per operation.
 */
#include "server/core/post_box_service.h"

#include <algorithm>
#include <limits>

namespace server {
namespace {
// The answer carries expire_time as an int, so expiries are capped at its largest value, both on
// sending and on listing.
constexpr int64_t kMaxExpire = std::numeric_limits<int>::max();
}

Result<PostBoxInfo> PostBoxService::List(const Caller& caller) {
  Result<PostBoxInfo> out;
  int64_t now = ctx_.Now();
  std::vector<MailRow> rows;
  StoreStatus st = ctx_.store().Read(
      [&](StoreSession& s) { rows = s.OpenMails(caller.uid, now, ctx_.options().mailListSize); });
  if (!st) {
    out.outcome = Outcome::Failed("post box not read: " + st.error);
    return out;
  }
  for (const MailRow& m : rows) {
    PostBoxData d;
    d.post_id = m.postId;
    d.sender_uid = m.senderUid;
    d.sender_nickname = m.senderNickname;
    d.reward_type = m.rewardType;
    d.reward_id = m.rewardId;
    d.title = m.title;
    d.desc = m.body;
    d.reward_count = m.rewardCount;
    d.expire_time = static_cast<int>(std::min(m.expireTime, kMaxExpire));
    out.value.list.push_back(std::move(d));
  }
  return out;
}

Result<PostBoxReward> PostBoxService::Claim(const Caller& caller, int postId) {
  Result<PostBoxReward> out;
  int64_t now = ctx_.Now();
  Outcome result;
  // The session and the mail are checked in the same write that claims it, not in an earlier read
  // that could be out of date by then.
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    if (!HoldsCurrentSession(s, caller)) {
      result = Outcome::Superseded();
      return;
    }
    std::optional<MailRow> mail = s.GetMail(postId, true);
    // Another account's mail gets the same answer as a missing one, so the caller cannot learn
    // which ids are in use.
    if (!mail || mail->uid != caller.uid) {
      result = Outcome::Refused(Code::MailNotFound, "no such mail");
    } else if (mail->claimedAt) {
      result = Outcome::Refused(Code::MailClaimed, "this mail was claimed already");
    } else if (mail->expireTime <= now) {
      // A mail whose expireTime equals now has already expired.
      result = Outcome::Refused(Code::MailExpired, "this mail has expired");
    } else {
      s.ClaimMail(postId, now);
      result = Outcome::Ok();
    }
  });
  if (!st) {
    out.outcome = Outcome::Failed("mail not claimed: " + st.error);
    return out;
  }
  out.outcome = result;
  if (result.ok()) out.value.post_id = postId;
  return out;
}

Result<int> PostBoxService::Send(const MailRow& mail, int days) {
  Result<int> out;
  int64_t now = ctx_.Now();
  MailRow m = mail;
  m.postId = 0;
  m.claimedAt.reset();
  // With days = 7 and now = 1000000 this gives 1000000 + 604800 = 1604800. The int64_t operand
  // keeps the product from overflowing an int.
  m.expireTime =
      std::min(now + int64_t{days > 0 ? days : ctx_.options().mailDays} * 86400, kMaxExpire);
  m.createdAt = now;
  bool found = false;
  std::optional<int> id;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    id.reset();
    found = s.GetAccount(m.uid).has_value();
    if (found) id = s.InsertMail(m);
  });
  if (!st) {
    out.outcome = Outcome::Failed("mail not sent: " + st.error);
  } else if (!found) {
    out.outcome = Outcome::NotFound("no account " + std::to_string(m.uid));
  } else {
    out.value = id.value_or(0);
  }
  return out;
}

}  // namespace server
