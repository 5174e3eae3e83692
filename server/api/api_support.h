#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/json/json.h"
#include "game/online/response_records.h"
#include "server/api/api_routes.h"
#include "server/api/api_types.h"
#include "server/core/outcome.h"
#include "server/core/server_core.h"
#include "server/core/session_token.h"

namespace server {

// The answer for an outcome that is not a plain success, or the empty success answer.
ApiResponse Reply(const Outcome& outcome, int uid = 0);

template <class Response, class Data>
ApiResponse ReplyData(Data&& data, int uid = 0) {
  Response r;
  r.code = 200;
  r.msg = "ok";
  r.data = std::forward<Data>(data);
  ApiResponse out;
  out.body = engine::json::ToJson(r);
  out.uid = uid;
  return out;
}

template <class Response, class Data>
ApiResponse ReplyResult(Result<Data>&& result, int uid = 0) {
  if (!result.ok()) return Reply(result.outcome, uid);
  return ReplyData<Response>(std::move(result.value), uid);
}

// Reads the body into a request record; the 400 answer when it cannot.
template <class T>
std::optional<ApiResponse> ReadBody(const ApiRequest& req, T& out) {
  engine::json::Status st = engine::json::FromJson(req.body, out);
  if (st.ok()) return std::nullopt;
  return Reply(Outcome::Bad("the request body cannot be read: " + st.ToString()));
}

// The signed-in caller of a request: its token is checked first, then its body is read, then
// the body's uid is compared with the token's. `answer` receives the refusal when there is one.
template <class T>
std::optional<Caller> SignedIn(ServerCore& core, const ApiRequest& req, T& body,
                               ApiResponse& answer, bool allowNoId = false) {
  Result<Caller> who = core.accounts().Authenticate(BearerToken(req.authorization));
  if (!who.ok()) {
    answer = Reply(who.outcome);
    return std::nullopt;
  }
  if (auto bad = ReadBody(req, body)) {
    answer = std::move(*bad);
    answer.uid = who.value.uid;
    return std::nullopt;
  }
  if (Outcome uid = AccountService::CheckUid(who.value, body.uid, allowNoId); !uid.ok()) {
    answer = Reply(uid, who.value.uid);
    return std::nullopt;
  }
  return std::move(who.value);
}

// An endpoint for signed-in callers: handle(caller, body) runs once SignedIn let the request
// through, and its answer is logged with the caller's uid.
template <class Body, class Handle>
Endpoint ForCaller(ServerCore& core, Handle handle, bool allowNoId = false) {
  return [&core, handle, allowNoId](const ApiRequest& req) {
    Body body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused, allowNoId);
    if (!who) return refused;
    ApiResponse out = handle(*who, body);
    out.uid = who->uid;
    return out;
  };
}

int HttpStatusOf(Verdict v);

}  // namespace server
