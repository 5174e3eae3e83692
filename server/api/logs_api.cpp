/*
 * Registers one log route whose handler keeps a reference to core, which must therefore outlive
 * the routes.
 */
#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddLogsApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("logs/custom",
             ForCaller<OpenPackLogRequest>(core, [&core](const Caller& who, OpenPackLogRequest& b) {
               return Reply(core.logs().Record(who, b));
             }));
}

}  // namespace server
