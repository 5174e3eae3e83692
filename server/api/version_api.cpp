#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddVersionApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("version", [&core](const ApiRequest& req) {
    InfoRequest body;
    if (auto bad = ReadBody(req, body)) return *bad;
    return ReplyResult<VersionInfoResponse>(core.config().CheckVersion(body));
  });
  routes.Add("config", [&core](const ApiRequest& req) {
    RequestBase body;
    if (auto bad = ReadBody(req, body)) return *bad;
    return ReplyResult<ConfigResponse>(core.config().Config());
  });
  routes.Add("time", [&core](const ApiRequest& req) {
    RequestBase body;
    if (auto bad = ReadBody(req, body)) return *bad;
    return ReplyData<TimeInfoResponse>(TimeInfo{core.context().Now()});
  });
}

}  // namespace server
