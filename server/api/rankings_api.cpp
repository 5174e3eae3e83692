#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddRankingsApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("rankings/weekly", [&core](const ApiRequest& req) {
    UpdateWeeklyRankingRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<WeeklyRankingResponse>(core.rankings().UpdateWeekly(*who, body), who->uid);
  });
  routes.Add("rankings/weekly/search", [&core](const ApiRequest& req) {
    SearchWeeklyRankingRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<WeeklyRankingResponse>(core.rankings().SearchWeekly(*who, body.key.str()),
                                              who->uid);
  });
  routes.Add("rankings/weekly/number", [&core](const ApiRequest& req) {
    // The game sends this one without its id.
    RequestBase body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused, /*allowNoId=*/true);
    if (!who) return refused;
    return ReplyData<WeekNumberResponse>(core.rankings().Numbers(), who->uid);
  });
  routes.Add("rankings/daily", [&core](const ApiRequest& req) {
    UpdateDailyRankingRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<DailyRankingResponse>(core.rankings().UpdateDaily(*who, body), who->uid);
  });
  routes.Add("rankings/daily/search", [&core](const ApiRequest& req) {
    SearchDailyRankingRequest body;
    ApiResponse refused;
    std::optional<Caller> who = SignedIn(core, req, body, refused);
    if (!who) return refused;
    return ReplyResult<DailyRankingResponse>(core.rankings().SearchDaily(*who, body.key.str()),
                                             who->uid);
  });
}

}  // namespace server
