#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddLogsApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("logs/custom", [&core](const ApiRequest& req) {
    OpenPackLogRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return Reply(core.logs().Record(*who, body), who->uid);
  });
}

}  // namespace server
