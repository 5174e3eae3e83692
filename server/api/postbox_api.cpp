/*
 * Registers the routes that list a caller's post box and claim a reward from it by post id.
 */
#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddPostBoxApi(ApiRoutes& routes, ServerCore& core) {
  // The handlers capture this reference and so reach the service itself, which must outlive the
  // routes.
  PostBoxService& box = core.postBox();
  routes.Add("postbox/list",
             ForCaller<PostBoxRequest>(core, [&box](const Caller& who, PostBoxRequest&) {
               return ReplyResult<PostBoxResponse>(box.List(who));
             }));
  routes.Add(
      "postbox/reward",
      ForCaller<PostBoxRewardRequest>(core, [&box](const Caller& who, PostBoxRewardRequest& b) {
        return ReplyResult<PostBoxRewardResponse>(box.Claim(who, b.post_id));
      }));
}

}  // namespace server
