#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddPostBoxApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("postbox/list", [&core](const ApiRequest& req) {
    PostBoxRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<PostBoxResponse>(core.postBox().List(*who), who->uid);
  });
  routes.Add("postbox/reward", [&core](const ApiRequest& req) {
    PostBoxRewardRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<PostBoxRewardResponse>(core.postBox().Claim(*who, body.post_id), who->uid);
  });
}

}  // namespace server
