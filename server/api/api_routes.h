#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/api/api_types.h"

namespace server {

class ServerCore;

struct Endpoint {
  std::function<void(const ApiRequest&, Answer)> handle;
  // Whether a caller must be signed in. The transport reads bodies of calls that anyone may make
  // under a smaller limit.
  bool signedIn = false;
};

// The game-server endpoints by path below the base path ("users/data/save").
class ApiRoutes {
 public:
  void Add(std::string path, Endpoint endpoint) { routes_[std::move(path)] = std::move(endpoint); }
  const Endpoint* Find(std::string_view path) const {
    auto it = routes_.find(path);
    return it == routes_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, Endpoint, std::less<>>& all() const { return routes_; }

 private:
  std::map<std::string, Endpoint, std::less<>> routes_;
};

// One per area.
void AddVersionApi(ApiRoutes& routes, ServerCore& core);   // version, config, time
void AddAuthApi(ApiRoutes& routes, ServerCore& core);      // auth/login
void AddUsersApi(ApiRoutes& routes, ServerCore& core);     // users/…
void AddRankingsApi(ApiRoutes& routes, ServerCore& core);  // rankings/…
void AddPostBoxApi(ApiRoutes& routes, ServerCore& core);   // postbox/…
void AddLogsApi(ApiRoutes& routes, ServerCore& core);      // logs/custom

}  // namespace server
