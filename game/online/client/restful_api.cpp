#include "game/online/client/restful_api.h"

#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/net/reachability.h"

namespace {

// Forgets the exchange when the task ends early (its host went away).
struct ExchangeGuard {
  engine::HttpClient::RequestId id = 0;
  bool finished = false;
  ~ExchangeGuard() {
    if (!finished) engine::HttpClient::Cancel(id);
  }
};

engine::Coroutine Exchange(std::string method, std::string url, engine::NullableString token,
                           std::string body, RESTfulApi::Callback callback) {
  if (!engine::Reachability::IsReachable(url)) {
    if (callback) callback(false, nullptr);
    co_return;
  }
  engine::HttpRequest request;
  request.method = method;
  request.url = url;
  request.body = std::move(body);
  request.headers.emplace_back("Content-Type", "application/json");
  if (!token.IsNull()) request.headers.emplace_back("Authorization", "Bearer " + token.str());

  // The answer lands in this frame; the guard cancels the exchange if the frame goes first, so
  // the callback never writes into a frame that is gone. (Plain pointers in the lambdas: g++ 12
  // destroys a temporary of a co_await expression twice, which a captured shared_ptr would not
  // survive.)
  std::optional<engine::HttpResponse> answer;
  std::optional<engine::HttpResponse>* slot = &answer;
  ExchangeGuard guard;
  guard.id = engine::HttpClient::Send(std::move(request),
                                      [slot](const engine::HttpResponse& r) { *slot = r; });
  co_await engine::WaitUntil{[slot] { return slot->has_value(); }};
  guard.finished = true;

  const engine::HttpResponse& r = *answer;
  if (!r.received || r.status >= 400) {
    std::string error = r.received ? "HTTP " + std::to_string(r.status) : r.error;
    std::string status = std::to_string(r.status);
    if (method == "GET")
      engine::Log::Error("Error url : " + url + " error : " + error + " code : " + status);
    else
      engine::Log::Error("Error: " + error + " " + status);
    if (callback) callback(false, status);
    co_return;
  }
  if (callback) callback(true, r.body);
}

}  // namespace

engine::Coroutine RESTfulApi::Get(std::string url, engine::NullableString token,
                                  Callback callback) {
  return Exchange("GET", std::move(url), std::move(token), {}, std::move(callback));
}

engine::Coroutine RESTfulApi::Post(std::string url, engine::NullableString token,
                                   std::string paramsJson, Callback callback) {
  return Exchange("POST", std::move(url), std::move(token), std::move(paramsJson),
                  std::move(callback));
}

engine::Coroutine RESTfulApi::Put(std::string url, engine::NullableString token,
                                  std::string paramsJson, Callback callback) {
  return Exchange("PUT", std::move(url), std::move(token), std::move(paramsJson),
                  std::move(callback));
}

engine::Coroutine RESTfulApi::Delete(std::string url, engine::NullableString token,
                                     std::string paramsJson, Callback callback) {
  return Exchange("DELETE", std::move(url), std::move(token), std::move(paramsJson),
                  std::move(callback));
}
