/*
 * Runs the weekly and daily boards through one shared path: the public methods check the key and
 * settle the period, Update merges the new score with the stored row, and Answer reads the board
 * back to build the reply. The searches skip Update and read the current period. An update and its
 * answer are separate store calls, so the reply can already include scores that other players sent
 * in between.
 */
#include "server/core/ranking_service.h"

#include <cmath>
#include <limits>

#include "engine/json/json.h"
#include "server/core/calendar.h"

namespace server {
namespace {

constexpr std::string_view kWeekly = "weekly";
constexpr std::string_view kDaily = "daily";

Outcome CheckKey(std::string_view key) {
  if (key.empty() || key.size() > 64)
    return Outcome::Refused(Code::RankingKeyInvalid, "a ranking key has 1 to 64 characters");
  return Outcome::Ok();
}

// Scores go only into the current week or day, or into the one that ended within the grace
// time (a game finished just after midnight).
Outcome CheckPeriod(std::string_view field, int period, int current, int justEnded) {
  // justEnded is the period that was running one grace time ago, so it differs from current only
  // shortly after a change. With a grace of 600 seconds, a score arriving 300 seconds into a new
  // day may still name the day before; one arriving after 900 seconds may not.
  if (period == current || period == justEnded) return Outcome::Ok();
  return Outcome::Bad(std::string(field) + " " + std::to_string(period) +
                      " is not the current one (" + std::to_string(current) + ")");
}

// Scores are kept as sent; the answer's score field holds whole numbers.
int AsScore(double s) {
  // Large values are clamped before the cast, because converting a double that an int cannot hold
  // is undefined. Within the range the cast drops the fraction, so 12.9 becomes 12.
  if (s >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (s <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

// Stored text that cannot be parsed is treated like absent data, so one unreadable row loses its
// data instead of failing the whole ranking.
std::optional<RankInfo> ReadInfo(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  RankInfo info;
  if (!engine::json::FromJson(*text, info).ok()) return std::nullopt;
  return info;
}

// Moves the shared answer into the weekly or daily type. T has to derive from RankingInfo; only
// that base part is assigned, and whatever T adds keeps its default.
template <class T>
Result<T> As(Result<RankingInfo>&& r) {
  Result<T> out;
  out.outcome = std::move(r.outcome);
  static_cast<RankingInfo&>(out.value) = std::move(r.value);
  return out;
}

}  // namespace

// Both numbers come from one clock reading, so they describe the same moment even around midnight.
RankingNumber RankingService::Numbers() const {
  int64_t now = ctx_.Now();
  return RankingNumber{WeekNumber(now), DateNumber(now)};
}

// Merges the sent score and data with the caller's stored row in one write. infoText stays unset
// unless the caller both asked for a replacement and sent data; unset means that the stored data
// is kept.
Outcome RankingService::Update(const Caller& caller, std::string_view board, std::string_view key,
                               int period, double score, const std::optional<RankInfo>& info,
                               bool replaceInfo) {
  std::optional<std::string> infoText;
  if (replaceInfo && info) infoText = engine::json::ToJson(*info);
  int64_t now = ctx_.Now();
  const int keyLimit = ctx_.options().rankingKeysPerPlayer;
  bool superseded = false, tooManyKeys = false;
  StoreStatus st = ctx_.store().Write([&](StoreSession& s) {
    // Cleared inside the closure, so a refusal from an earlier run could not outlast a later one.
    tooManyKeys = false;
    superseded = !HoldsCurrentSession(s, caller);
    if (superseded) return;
    Board b{board, key, period};
    std::optional<ScoreRow> old = s.GetScore(b, caller.uid);
    // The limit applies only to a key that is new for this player. With a limit of 3 and 3 keys in
    // use, those three can still be updated while a fourth is refused.
    if (!old && s.CountPlayerKeys(board, period, caller.uid) >= keyLimit) {
      tooManyKeys = true;
      return;
    }
    ScoreRow row;
    row.uid = caller.uid;
    row.score = score;
    row.updatedAt = now;
    row.info = infoText;
    if (old) {
      // Against a stored 500, a sent 400 or 500 leaves score and time as they were, and a sent 600
      // replaces both. The row is written either way, since its data may have changed.
      if (old->score >= score) {
        row.score = old->score;
        row.updatedAt = old->updatedAt;  // a tie keeps its earlier place
      }
      if (!infoText) row.info = old->info;
    }
    s.PutScore(b, row);
  });
  if (!st) return Outcome::Failed("score not stored: " + st.error);
  if (superseded) return Outcome::Superseded();
  if (tooManyKeys) {
    ctx_.refusals().Count("ranking_keys");
    return Outcome::Refused(
        Code::RankingKeyInvalid,
        "a player scores under at most " + std::to_string(keyLimit) + " keys in one period");
  }
  return Outcome::Ok();
}

// Builds the caller's own entry separately from the list, by counting the scores above it. The
// caller therefore gets a rank even when the list is not wanted or ends before reaching them.
Result<RankingInfo> RankingService::Answer(const Caller& caller, std::string_view board,
                                           std::string_view key, int period, bool withList) {
  Result<RankingInfo> out;
  Board b{board, key, period};
  std::optional<AccountRow> account;
  std::optional<ScoreRow> mine;
  int64_t total = 0, above = 0;
  std::vector<ScoreRow> top;
  int limit = ctx_.options().rankingListSize;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) {
    account = s.GetAccount(caller.uid);
    mine = s.GetScore(b, caller.uid);
    total = s.CountScores(b);
    if (mine) above = s.CountAbove(b, mine->score);
    if (withList) top = s.TopScores(b, limit);
  });
  if (!st) {
    out.outcome = Outcome::Failed("ranking not read: " + st.error);
    return out;
  }
  RankingInfo& info = out.value;
  info.weekNumber = period;
  info.totalUserCount = static_cast<int>(total);
  UserRankingInfo me;
  if (account && account->nickname) me.nickName = *account->nickname;
  // A banned account, or one without a score here, keeps the default rank and score in its own
  // entry, though its nickname is still shown.
  if (mine && account && !account->banned) {
    me.rank = static_cast<int>(above + 1);
    me.score = AsScore(mine->score);
    me.data = ReadInfo(mine->info);
  }
  info.myInfo = me;
  int rank = 0;
  double last = 0;
  for (size_t i = 0; i < top.size(); ++i) {
    // The rank jumps to the position only when the score changes: 90, 80, 80, 70 are ranked 1, 2,
    // 2, 4. This needs equal scores to be adjacent in top. Stored doubles are compared, so 80.7
    // and 80.2 rank apart although both are answered as 80.
    if (i == 0 || top[i].score != last) rank = static_cast<int>(i) + 1;
    last = top[i].score;
    UserRankingInfo e;
    e.rank = rank;
    if (top[i].nickname) e.nickName = *top[i].nickname;
    e.score = AsScore(top[i].score);
    e.data = ReadInfo(top[i].info);
    info.rankings.push_back(std::move(e));
  }
  return out;
}

Result<WeeklyRankingInfo> RankingService::UpdateWeekly(const Caller& caller,
                                                       const UpdateWeeklyRankingRequest& r) {
  std::string_view key = r.key.str();
  if (Outcome k = CheckKey(key); !k.ok()) return {k, {}};
  int64_t now = ctx_.Now();
  // Settled once and passed to both Update and Answer, so the reply shows the board that was
  // written even if the week changes meanwhile.
  int week = r.week > 0 ? r.week : WeekNumber(now);
  if (Outcome p = CheckPeriod("week", week, WeekNumber(now),
                              WeekNumber(now - ctx_.options().rankingGraceSeconds));
      !p.ok())
    return {p, {}};
  Outcome u = Update(caller, kWeekly, key, week, r.score, r.data, r.update == 1);
  if (!u.ok()) return {u, {}};
  return As<WeeklyRankingInfo>(Answer(caller, kWeekly, key, week, true));
}

Result<WeeklyRankingInfo> RankingService::SearchWeekly(const Caller& caller, std::string_view key) {
  if (Outcome k = CheckKey(key); !k.ok()) return {k, {}};
  return As<WeeklyRankingInfo>(Answer(caller, kWeekly, key, WeekNumber(ctx_.Now()), true));
}

Result<DailyRankingInfo> RankingService::UpdateDaily(const Caller& caller,
                                                     const UpdateDailyRankingRequest& r) {
  std::string_view key = r.key.str();
  if (Outcome k = CheckKey(key); !k.ok()) return {k, {}};
  // NaN compares false with every number, so in Update it would get past the best-score test and
  // replace a real score.
  if (!std::isfinite(r.score))
    return {Outcome::Refused(Code::RankingScoreInvalid, "the score is not a number"), {}};
  int64_t now = ctx_.Now();
  int day = r.day > 0 ? r.day : DateNumber(now);
  if (Outcome p = CheckPeriod("day", day, DateNumber(now),
                              DateNumber(now - ctx_.options().rankingGraceSeconds));
      !p.ok())
    return {p, {}};
  Outcome u = Update(caller, kDaily, key, day, r.score, r.data, r.update == 1);
  if (!u.ok()) return {u, {}};
  // Without listing the reply still holds the caller's own entry and the total.
  return As<DailyRankingInfo>(Answer(caller, kDaily, key, day, r.listing == 1));
}

Result<DailyRankingInfo> RankingService::SearchDaily(const Caller& caller, std::string_view key) {
  if (Outcome k = CheckKey(key); !k.ok()) return {k, {}};
  return As<DailyRankingInfo>(Answer(caller, kDaily, key, DateNumber(ctx_.Now()), true));
}

}  // namespace server
