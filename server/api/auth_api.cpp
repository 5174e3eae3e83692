/*
 * Registers the login endpoint, which needs no token, and hands SignIn the peer's address.
 */
#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddAuthApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("auth/login",
             ForAnyone<AuthLoginRequest>([&core](AuthLoginRequest& b, const ApiRequest& req) {
               Result<AuthLoginInfo> r = core.accounts().SignIn(b, req.peer);
               // Read first, because the next line moves r away.
               int uid = r.ok() ? r.value.uid : 0;
               return ReplyResult<AuthLoginResponse>(std::move(r), uid);
             }));
}

}  // namespace server
