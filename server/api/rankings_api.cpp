/*
 * Connects the weekly and daily ranking routes to one ranking service. Updates pass the caller and
 * the whole body, while searches pass the caller and only the key as a string. The handlers hold a
 * reference to the service, so it must outlive the routes.
 */
#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {

void AddRankingsApi(ApiRoutes& routes, ServerCore& core) {
  RankingService& rankings = core.rankings();
  routes.Add("rankings/weekly",
             ForCaller<UpdateWeeklyRankingRequest>(
                 core, [&rankings](const Caller& who, UpdateWeeklyRankingRequest& b) {
                   return ReplyResult<WeeklyRankingResponse>(rankings.UpdateWeekly(who, b));
                 }));
  routes.Add(
      "rankings/weekly/search",
      ForCaller<SearchWeeklyRankingRequest>(
          core, [&rankings](const Caller& who, SearchWeeklyRankingRequest& b) {
            return ReplyResult<WeeklyRankingResponse>(rankings.SearchWeekly(who, b.key.str()));
          }));
  // The game sends this one without its id.
  routes.Add("rankings/weekly/number",
             ForCaller<RequestBase>(
                 core,
                 [&rankings](const Caller&, RequestBase&) {
                   // Neither the caller nor the body is read here, so a missing id cannot change
                   // the answer.
                   return ReplyData<WeekNumberResponse>(rankings.Numbers());
                 },
                 /*allowNoId=*/true));
  // The daily pair follows the weekly one but has its own request and response types.
  routes.Add("rankings/daily",
             ForCaller<UpdateDailyRankingRequest>(
                 core, [&rankings](const Caller& who, UpdateDailyRankingRequest& b) {
                   return ReplyResult<DailyRankingResponse>(rankings.UpdateDaily(who, b));
                 }));
  routes.Add("rankings/daily/search",
             ForCaller<SearchDailyRankingRequest>(
                 core, [&rankings](const Caller& who, SearchDailyRankingRequest& b) {
                   return ReplyResult<DailyRankingResponse>(rankings.SearchDaily(who, b.key.str()));
                 }));
}

}  // namespace server
