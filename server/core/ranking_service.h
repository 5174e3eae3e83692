#pragma once

#include <string_view>

#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// Weekly rankings by week number and daily rankings by date number, each per key. A player
// keeps the best score sent for a period; `data` (level, win rate) is replaced whenever an update
// carries one. Equal scores share a rank; the earlier score is listed first.
class RankingService {
 public:
  explicit RankingService(const CoreContext& ctx) : ctx_(ctx) {}

  // week (or day) 0 or less means the current one.
  Result<WeeklyRankingInfo> UpdateWeekly(const Caller& caller, const UpdateWeeklyRankingRequest& r);
  Result<WeeklyRankingInfo> SearchWeekly(const Caller& caller, std::string_view key);
  Result<DailyRankingInfo> UpdateDaily(const Caller& caller, const UpdateDailyRankingRequest& r);
  Result<DailyRankingInfo> SearchDaily(const Caller& caller, std::string_view key);
  RankingNumber Numbers() const;

 private:
  Outcome Update(const Caller& caller, std::string_view board, std::string_view key, int period,
                 double score, const std::optional<RankInfo>& info, bool replaceInfo);
  Result<RankingInfo> Answer(const Caller& caller, std::string_view board, std::string_view key,
                             int period, bool withList);

  const CoreContext& ctx_;
};

}  // namespace server
