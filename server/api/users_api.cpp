#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddUsersApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("users/lobby", [&core](const ApiRequest& req) {
    RequestBase body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<LobbyInfoResponse>(core.saves().Lobby(*who), who->uid);
  });
  routes.Add("users/data/save", [&core](const ApiRequest& req) {
    SaveDataListRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return Reply(core.saves().Save(*who, body.data_list), who->uid);
  });
  routes.Add("users/nickname/save", [&core](const ApiRequest& req) {
    NickNameRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return Reply(core.accounts().SetNickname(*who, body.nickname.str()), who->uid);
  });
}

}  // namespace server
