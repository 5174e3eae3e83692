#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddUsersApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("users/lobby", ForCaller<RequestBase>(core, [&core](const Caller& who, RequestBase&) {
               return ReplyResult<LobbyInfoResponse>(core.saves().Lobby(who));
             }));
  // The answer waits for the save's commit, without holding a thread meanwhile.
  routes.Add("users/data/save",
             ForCallerLater<SaveDataListRequest>(
                 core, [&core](const Caller& who, SaveDataListRequest& b, const Answer& answer) {
                   core.saves().Save(who, b.data_list,
                                     [answer](const Outcome& o) { answer(Reply(o)); });
                 }));
  routes.Add("users/nickname/save",
             ForCaller<NickNameRequest>(core, [&core](const Caller& who, NickNameRequest& b) {
               return Reply(core.accounts().SetNickname(who, b.nickname.str()));
             }));
}

}  // namespace server
