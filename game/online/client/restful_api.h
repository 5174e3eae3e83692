#pragma once

#include <functional>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/json/nullable_string.h"

// The one place where the game exchanges HTTP. Each operation is a task that does nothing until
// its host starts it (StartCoroutine); it then asks whether the network is there, sends the
// request, waits for the answer across frames and calls back once on the main thread:
//   (false, null)          the device is off line (called back at once, nothing is sent)
//   (false, "404")         no answer ("0") or an HTTP status of 400 or more, logged as an error
//   (true, body)           any other answer, its body as text (possibly empty)
// Every request carries "Content-Type: application/json"; a token that is not null is sent as
// "Authorization: Bearer <token>". Nothing is retried. A task whose host is destroyed or
// deactivated while the exchange is under way is dropped without calling back.
class RESTfulApi {
 public:
  using Callback = std::function<void(bool success, engine::NullableString result)>;

  static engine::Coroutine Get(std::string url, engine::NullableString token, Callback callback);
  static engine::Coroutine Post(std::string url, engine::NullableString token,
                                std::string paramsJson, Callback callback);
  static engine::Coroutine Put(std::string url, engine::NullableString token,
                               std::string paramsJson, Callback callback);
  static engine::Coroutine Delete(std::string url, engine::NullableString token,
                                  std::string paramsJson, Callback callback);
};
