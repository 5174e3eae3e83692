/*
 * Turns a log sent by the game into one stored row. The category and the logs are checked first,
 * then the serialized size, then the player's quota for the minute, and only then is the store
 * written. The first check that fails ends the call, so a malformed or oversized log uses up none
 * of the quota.
 */
#include "server/core/custom_log_service.h"

#include "engine/json/json.h"

namespace server {

Outcome CustomLogService::Record(const Caller& caller, const OpenPackLogRequest& req) {
  std::string_view category = req.category.str();
  if (category.empty() || category.size() > 32)
    return Outcome::Refused(Code::LogInvalid, "a log category has 1 to 32 characters");
  if (!req.logs) return Outcome::Refused(Code::LogInvalid, "logs is missing");
  std::string body = engine::json::ToJson(*req.logs);
  const CoreOptions& o = ctx_.options();
  if (body.size() > static_cast<size_t>(o.customLogBytes)) {
    ctx_.refusals().Count("custom_log_size");
    return Outcome::Refused(Code::LogInvalid,
                            "logs is larger than " + std::to_string(o.customLogBytes) + " bytes");
  }
  int64_t now = ctx_.Now();
  // The slot is spent before the write, so a log the store fails to keep still counts toward the
  // minute.
  if (!perPlayer_.Take(std::to_string(caller.uid), now)) {
    ctx_.refusals().Count("custom_logs_per_minute");
    return Outcome::TooMany("at most " + std::to_string(o.customLogsPerMinute) +
                            " logs a minute; try again later");
  }
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { s.InsertLog(caller.uid, category, body, now); });
  return st ? Outcome::Ok() : Outcome::Failed("log not stored: " + st.error);
}

}  // namespace server
