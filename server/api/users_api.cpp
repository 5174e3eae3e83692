#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddUsersApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("users/lobby", ForCaller<RequestBase>(core, [&core](const Caller& who, RequestBase&) {
               return ReplyResult<LobbyInfoResponse>(core.saves().Lobby(who));
             }));
  routes.Add("users/data/save", ForCaller<SaveDataListRequest>(
                                    core, [&core](const Caller& who, SaveDataListRequest& b) {
                                      return Reply(core.saves().Save(who, b.data_list));
                                    }));
  routes.Add("users/nickname/save",
             ForCaller<NickNameRequest>(core, [&core](const Caller& who, NickNameRequest& b) {
               return Reply(core.accounts().SetNickname(who, b.nickname.str()));
             }));
}

}  // namespace server
