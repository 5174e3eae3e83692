#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace server {

// A request as the endpoints see it, whatever carried it.
struct ApiRequest {
  std::string_view body;
  std::string_view authorization;  // the Authorization header, empty when absent
  std::string_view peer;           // the caller's network address, for limits per address
};

struct ApiResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  int uid = 0;  // the signed-in caller, for the access log; 0 when none
};

// Gives a request its answer, exactly once: at once, or later (a save answers once its commit is
// durable), from any thread.
using Answer = std::function<void(ApiResponse)>;

}  // namespace server
