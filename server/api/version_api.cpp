/*
 * Registers the version, config and time routes, whose handlers take no Caller; they hold core by
 * reference, so it must outlive the routes, and time reads just the clock, not the store.
 */
#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddVersionApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("version", ForAnyone<InfoRequest>([&core](InfoRequest& b) {
               return ReplyResult<VersionInfoResponse>(core.config().CheckVersion(b));
             }));
  routes.Add("config", ForAnyone<RequestBase>([&core](RequestBase&) {
               return ReplyResult<ConfigResponse>(core.config().Config());
             }));
  routes.Add("time", ForAnyone<RequestBase>([&core](RequestBase&) {
               return ReplyData<TimeInfoResponse>(TimeInfo{core.context().Now()});
             }));
}

}  // namespace server
