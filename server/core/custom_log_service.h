#pragma once

#include "game/online/request_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"
#include "server/core/rate_limiter.h"

namespace server {

// Event logs the game sends (pack openings), kept per account with the time they arrived. A
// record may be only so large, and a player may send only so many a minute.
class CustomLogService {
 public:
  explicit CustomLogService(const CoreContext& ctx)
      : ctx_(ctx), perPlayer_(ctx.options().customLogsPerMinute) {}
  Outcome Record(const Caller& caller, const OpenPackLogRequest& req);

 private:
  const CoreContext& ctx_;
  RateLimiter perPlayer_;
};

}  // namespace server
