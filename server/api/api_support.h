#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/json/json.h"
#include "engine/json/text_reader.h"
#include "game/online/response_records.h"
#include "server/api/api_routes.h"
#include "server/api/api_types.h"
#include "server/core/outcome.h"
#include "server/core/server_core.h"
#include "server/core/session_token.h"

namespace server {

// The JSON of an answer without data: {"code":…,"msg":…}.
std::string Envelope(int code, std::string_view msg);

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

// Whether a string in the JSON text holds an escaped NUL character (\u0000), which the
// stores could not keep whole.
bool HoldsNul(std::string_view json);

// Reads the body into a request record, straight from its text; the 400 answer when it cannot.
template <class T>
std::optional<ApiResponse> ReadBody(const ApiRequest& req, T& out) {
  if (HoldsNul(req.body))
    return Reply(Outcome::Bad("the request body cannot be read: a text holds a NUL character"));
  engine::json::Status st = engine::json::ReadJson(req.body, out);
  if (st.ok()) return std::nullopt;
  return Reply(Outcome::Bad("the request body cannot be read: " + st.ToString()));
}

// An endpoint that anyone may call: handle(body), or handle(body, request), runs once the body
// has been read.
template <class Body, class Handle>
Endpoint ForAnyone(Handle handle) {
  return {[handle](const ApiRequest& req, const Answer& answer) {
            Body body;
            if (auto bad = ReadBody(req, body)) return answer(std::move(*bad));
            if constexpr (std::is_invocable_v<Handle, Body&, const ApiRequest&>)
              answer(handle(body, req));
            else
              answer(handle(body));
          },
          false};
}

// An endpoint for signed-in callers that answers later: the token is checked first, then the
// body is read, then the body's uid is compared with the token's. handle(caller, body, answer)
// runs once all three let the request through. Every answer after a valid token is logged with
// the caller's uid.
template <class Body, class Handle>
Endpoint ForCallerLater(ServerCore& core, Handle handle, bool allowNoId = false) {
  return {[&core, handle, allowNoId](const ApiRequest& req, const Answer& answer) {
            Result<Caller> who = core.accounts().Authenticate(BearerToken(req.authorization));
            if (!who.ok()) return answer(Reply(who.outcome));
            const int uid = who.value.uid;
            Body body;
            if (auto bad = ReadBody(req, body)) {
              bad->uid = uid;
              return answer(std::move(*bad));
            }
            if (Outcome check = AccountService::CheckUid(who.value, body.uid, allowNoId);
                !check.ok())
              return answer(Reply(check, uid));
            handle(who.value, body, [answer, uid](ApiResponse out) {
              out.uid = uid;
              answer(std::move(out));
            });
          },
          true};
}

// The same for an endpoint that answers at once: handle(caller, body) answers.
template <class Body, class Handle>
Endpoint ForCaller(ServerCore& core, Handle handle, bool allowNoId = false) {
  return ForCallerLater<Body>(
      core,
      [handle](const Caller& who, Body& body, const Answer& answer) { answer(handle(who, body)); },
      allowNoId);
}

int HttpStatusOf(Verdict v);

}  // namespace server
