#pragma once

#include "game/online/request_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// Event logs the game sends (pack openings), kept per account with the time they arrived.
class CustomLogService {
 public:
  explicit CustomLogService(const CoreContext& ctx) : ctx_(ctx) {}
  Outcome Record(const Caller& caller, const OpenPackLogRequest& req);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
