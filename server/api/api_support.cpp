/*
 * Maps outcomes to an HTTP status and a JSON body, and scans request text for escaped NULs.
 */
#include "server/api/api_support.h"

#include "server/core/server_log.h"
#include "server/core/session_token.h"

namespace server {

bool HoldsNul(std::string_view json) {
  for (size_t i = 0; i + 1 < json.size(); ++i) {
    if (json[i] != '\\') continue;
    if (json[i + 1] == 'u' && json.substr(i + 2, 4) == "0000") return true;
    ++i;  // the escaped character is not the start of another escape
  }
  return false;
}

int HttpStatusOf(Verdict v) {
  switch (v) {
    case Verdict::Ok:
    // These two also answer 200; the body carries the outcome's own code.
    case Verdict::Superseded:
    case Verdict::Refused:
      return 200;
    case Verdict::BadRequest:
      return 400;
    case Verdict::NoSession:
      return 401;
    case Verdict::Forbidden:
      return 403;
    case Verdict::NotFound:
      return 404;
    case Verdict::TooMany:
      return 429;
    case Verdict::Failed:
      return 500;
  }
  return 500;
}

std::string Envelope(int code, std::string_view msg) {
  ResponseBase r;
  r.code = code;
  r.msg = msg;
  return engine::json::ToJson(r);
}

ApiResponse Reply(const Outcome& outcome, int uid) {
  std::string_view msg = outcome.msg;
  if (outcome.verdict == Verdict::Failed) {
    // The detail is for the operator, not for the caller.
    ServerLog::Error(outcome.msg);
    msg = "internal error";
  }
  ApiResponse out;
  out.status = HttpStatusOf(outcome.verdict);
  out.body = Envelope(outcome.code, msg);
  out.uid = uid;
  return out;
}

}  // namespace server
