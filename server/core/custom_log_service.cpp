#include "server/core/custom_log_service.h"

#include "engine/json/json.h"

namespace server {

Outcome CustomLogService::Record(const Caller& caller, const OpenPackLogRequest& req) {
  std::string_view category = req.category.str();
  if (category.empty() || category.size() > 32)
    return Outcome::Refused(Code::LogInvalid, "a log category has 1 to 32 characters");
  if (!req.logs) return Outcome::Refused(Code::LogInvalid, "logs is missing");
  std::string body = engine::json::ToJson(*req.logs);
  int64_t now = ctx_.Now();
  StoreStatus st =
      ctx_.store().Write([&](StoreSession& s) { s.InsertLog(caller.uid, category, body, now); });
  return st ? Outcome::Ok() : Outcome::Failed("log not stored: " + st.error);
}

}  // namespace server
