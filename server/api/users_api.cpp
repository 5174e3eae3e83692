#include "server/api/api_routes.h"
#include "server/api/api_support.h"

namespace server {
namespace {

// A save list as the game sends it, each entry's data kept as its text until its category says
// which record it is.
struct SaveEntryBody : InfoBase {
  engine::NullableString category;
  engine::json::RawJson data;
  template <class V>
  void Fields(V& v) {
    InfoBase::Fields(v);
    v("category", category);
    v("data", data);
  }
};

struct SaveListBody : RequestBase {
  std::vector<SaveEntryBody> data_list;
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("data_list", data_list);
  }
};

}  // namespace

void AddUsersApi(ApiRoutes& routes, ServerCore& core) {
  routes.Add("users/lobby", ForCaller<RequestBase>(core, [&core](const Caller& who, RequestBase&) {
               return ReplyResult<LobbyInfoResponse>(core.saves().Lobby(who));
             }));
  // The answer waits for the save's commit, without holding a thread meanwhile.
  routes.Add("users/data/save",
             ForCallerLater<SaveListBody>(core, [&core](const Caller& who, SaveListBody& b,
                                                        const Answer& answer) {
               std::vector<SaveEntryText> entries;
               entries.reserve(b.data_list.size());
               for (const SaveEntryBody& e : b.data_list)
                 entries.push_back({e.uid, e.category.str(), e.data.text});
               core.saves().Save(who, entries, [answer](const Outcome& o) { answer(Reply(o)); });
             }));
  routes.Add("users/nickname/save",
             ForCaller<NickNameRequest>(core, [&core](const Caller& who, NickNameRequest& b) {
               return Reply(core.accounts().SetNickname(who, b.nickname.str()));
             }));
}

}  // namespace server
