/*
 * Drives a NetworkManager over real loopback HTTP and checks both directions: the exact request
 * text that reaches a recording server, and the state and data handed to each callback. A test
 * first sets canned answers, then makes a call, then pumps frames until the callback has run,
 * because most answers arrive asynchronously. The fixture points the server settings at the
 * recorder, lets the start-up clock request finish and clears the record, so counts in a test
 * begin at zero. Signing in changes what follows: the uid and token from the answer appear in
 * later requests.
 */
#include "game/online/client/network_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"
#include "engine/net/http_client.h"
#include "engine/net/reachability.h"
#include "engine/services/device_info.h"
#include "game/app/string_const.h"
#include "tests/support/fixtures.h"
#include "tests/support/recording_server.h"

namespace {

using velmora::test::CannedReply;
using velmora::test::RecordedRequest;
using velmora::test::RecordingServer;

// The uid 7 and token "tok-7" here are what the later expectations Envelope(7) and "Bearer tok-7"
// come from, so they must change together.
constexpr const char* kSignedIn =
    R"({"code":200,"msg":null,"data":{"isNew":1,"uid":7,"token":"tok-7"}})";

class NetworkManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    server = std::make_unique<RecordingServer>();
    ASSERT_TRUE(server->running());
    Reply("time", {200, R"({"code":200,"data":{"serverTime":1767229200}})"});  // an hour ahead
    Reply("auth/login", {200, kSignedIn});
    // The overrides have to be in place before StringConst::Reload and before the component is
    // made, since its start already sends a request to the server address.
    engine::Settings::Override("server_dev", server->origin() + "/tallowmere/");
    engine::Settings::Override("cdn_dev", server->origin() + "/cdn/spec-{0}.json");
    // Generous: the recording server's small listen queue makes a burst of connections wait
    // for a second try.
    engine::Settings::Override("http_timeout_ms", "5000");
    StringConst::Reload();
    net = engine::GameObject::Create("DontDestroyObject")->AddComponent<NetworkManager>();
    Frames(1);
    // A non-zero gap is the sign that the first clock answer was applied. This works because the
    // canned time differs from the test clock; an equal time would leave the gap at 0 and the wait
    // would run out.
    ASSERT_TRUE(PumpUntil([] { return NetworkManager::GapSecond() != 0; }))
        << "the start synchronises the clock";
    // Drops the requests of the start, so that a test which expects one "time" request counts its
    // own and not this one.
    server->Clear();
  }
  void TearDown() override {
    // Exchanges are cancelled first, while the server still exists and before the world is torn
    // down; their callbacks refer to locals of a test that has ended. The overrides are cleared
    // before the Reload so that the addresses go back to the ordinary settings.
    engine::HttpClient::CancelAll();
    engine::Reachability::SetOverride(std::nullopt);
    engine::Settings::ClearOverrides();
    StringConst::Reload();
    NetworkManager::ResetClock();
    engine::DeviceInfo::ResetForTests();
    server.reset();
    WorldTest::TearDown();
  }

  // The answer for one path (relative to "/tallowmere/"); others get 200 {"code":200}.
  void Reply(const std::string& path, CannedReply reply) {
    // Answers add up: a second Reply for the same path replaces the first, and other paths keep
    // theirs. The handler gets its own copy of the table, so later changes to replies can't
    // disturb a lookup in a handler already installed.
    replies["/tallowmere/" + path] = std::move(reply);
    auto copy = replies;
    server->SetHandler([copy](const RecordedRequest& r) {
      auto it = copy.find(r.path);
      return it == copy.end() ? CannedReply{200, R"({"code":200})"} : it->second;
    });
  }
  std::vector<RecordedRequest> Sent(const std::string& path) {
    std::vector<RecordedRequest> out;
    // Matches a path relative to "/tallowmere/" or a complete one. The complete form is needed for
    // the CDN document, which lies outside that prefix.
    for (auto& r : server->Requests())
      if (r.path == "/tallowmere/" + path || r.path == path) out.push_back(r);
    return out;
  }
  // Signs in as a guest and waits for the answer, so that requests made afterwards carry uid 7 and
  // the token. ASSERT in a helper ends only the helper, not the calling test.
  void SignIn() {
    bool done = false;
    net->AuthLogin("", "guest", [&](NetworkState, std::optional<AuthLoginInfo>) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_EQ(net->UID(), 7);
  }
  // Leaves the JSON object open on purpose: the caller appends either "}" or further fields and
  // then "}". Bodies are compared as text, so the order uid, v, p, d is part of the expectation.
  std::string Envelope(int uid) {
    return "{\"uid\":" + std::to_string(uid) + ",\"v\":1000,\"p\":\"android\",\"d\":\"" +
           engine::DeviceInfo::DeviceUniqueIdentifier() + "\"";
  }

  std::unique_ptr<RecordingServer> server;
  std::map<std::string, CannedReply> replies;
  NetworkManager* net = nullptr;
};

// The order of calls is the point here: version and login go out before a uid is known, the lobby
// request after it. The bodies are inspected at the end, once all three are recorded.
TEST_F(NetworkManagerTest, BeforeSignInRequestsCarryNoTokenAndUidZeroAfterwardsTheBearer) {
  std::optional<VersionInfo> version;
  Reply("version", {200, R"({"code":200,"data":{"status":0,"spec_version":7}})"});
  net->CheckVersion(nullptr, [&](NetworkState s, std::optional<VersionInfo> v) {
    EXPECT_EQ(s, NetworkState::NORMAL);
    version = v;
  });
  ASSERT_TRUE(PumpUntil([&] { return version.has_value(); }));
  EXPECT_EQ(version->spec_version, 7);
  SignIn();
  EXPECT_EQ(net->token, "tok-7");
  bool lobbyDone = false;
  net->LobbyInfo([&](NetworkState, std::optional<LobbyInfo>) { lobbyDone = true; });
  ASSERT_TRUE(PumpUntil([&] { return lobbyDone; }));

  auto v = Sent("version");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].method, "POST");
  // The nullptr hash is written as an explicit "h":null rather than left out.
  EXPECT_EQ(v[0].body, Envelope(0) + ",\"h\":null}");
  EXPECT_FALSE(v[0].HasHeader("Authorization"));
  auto login = Sent("auth/login");
  ASSERT_EQ(login.size(), 1u);
  // The sign-in request itself still has uid 0 and no token, because both only come with its
  // answer.
  EXPECT_EQ(login[0].body, Envelope(0) + ",\"auth_id\":\"\",\"auth_platform\":\"guest\"}");
  EXPECT_FALSE(login[0].HasHeader("Authorization"));
  auto lobby = Sent("users/lobby");
  ASSERT_EQ(lobby.size(), 1u);
  EXPECT_EQ(lobby[0].body, Envelope(7) + "}");
  EXPECT_EQ(lobby[0].Header("Authorization"), "Bearer tok-7");
  for (const auto& r : server->Requests())
    EXPECT_EQ(r.Header("Content-Type"), "application/json") << r.path;
}

TEST_F(NetworkManagerTest, EveryCallGoesToItsPathWithItsTokenAndId) {
  SignIn();
  server->Clear();
  int answered = 0;
  // Accepts whatever arguments a callback passes and counts the call alone. The default answer
  // {"code":200} has no data, so the states aren't looked at here; being answered is enough.
  auto count = [&](auto&&...) { ++answered; };
  net->GetConfig(count);
  net->UpdateServerTime([&] { ++answered; });
  net->ChangeNickName("기사", count);
  net->UpdateWeeklyRanking("stage", 12, RankInfo{3, 0.5f}, count);
  net->GetWeeklyRanking("stage", count);
  net->GetRankingNumbers(count);
  net->UpdateDailyRanking("stage", 1.5, 20260101, true, std::nullopt, count);
  net->GetDailyRanking("stage", count);
  net->GetPostBox(count);
  net->GetPostBoxReward(41, count);
  net->OpenPackLog(OpenPackLog{"c1", "shop", {}});
  // Eleven requests but ten answers: OpenPackLog takes no callback, so its request can only be
  // seen on the server.
  ASSERT_TRUE(PumpUntil([&] { return answered == 10 && server->Count() == 11; }))
      << answered << " answered, " << server->Count() << " requests";

  struct Case {
    const char* path;
    bool token;
    int uid;
    const char* bodyTail;  // what follows the envelope
  };
  // Token and uid are independent of each other: "config" has neither, while
  // "rankings/weekly/number" sends the token with uid 0. The weekly update with a RankInfo goes
  // out with update 1 and its data; the daily one with nullopt goes out with update 0 and data
  // null, and its true becomes listing 1.
  const Case cases[] = {
      {"config", false, 0, "}"},
      {"users/nickname/save", true, 7, R"(,"nickname":"기사"})"},
      {"rankings/weekly", true, 7,
       R"(,"key":"stage","score":12,"update":1,"week":0,"data":{"lv":3,"wRate":0.5}})"},
      {"rankings/weekly/search", true, 7, R"(,"key":"stage"})"},
      {"rankings/weekly/number", true, 0, "}"},
      {"rankings/daily", true, 7,
       R"(,"key":"stage","score":1.5,"update":0,"day":20260101,"listing":1,"data":null})"},
      {"rankings/daily/search", true, 7, R"(,"key":"stage"})"},
      {"postbox/list", true, 7, R"(,"country":null})"},
      {"postbox/reward", true, 7, R"(,"post_id":41})"},
      {"logs/custom", true, 7,
       R"(,"category":"PACK","logs":{"cid":"c1","loc":"shop","rewards":[]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto sent = Sent(c.path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Envelope(c.uid) + c.bodyTail);
    // A missing header reads as an empty string, so the HasHeader check below is what tells an
    // absent header from an empty one.
    EXPECT_EQ(sent[0].Header("Authorization"), c.token ? "Bearer tok-7" : "");
    EXPECT_EQ(sent[0].HasHeader("Authorization"), c.token);
  }
  auto time = Sent("time");
  ASSERT_EQ(time.size(), 1u);
  // The clock request doesn't use the envelope at all; its body is an empty object.
  EXPECT_EQ(time[0].body, "{}");
  EXPECT_FALSE(time[0].HasHeader("Authorization"));
}

// Follows one save path through its states: under way, already sent, failed, sent again and off
// line. The results are numbered in the order the callbacks run, which isn't always the order of
// the calls.
TEST_F(NetworkManagerTest, SavesAreSentOnceUntilTheyChangeOrFail) {
  SignIn();
  UserData user;
  user.uid = 7;
  user.nickName = "Rook";
  std::vector<std::pair<NetworkState, int>> results;
  auto save = [&](const UserData& u) {
    net->SaveDataAll({net->GetUserRequest(u)},
                     [&](NetworkState s, int code) { results.emplace_back(s, code); });
  };
  auto sends = [&] { return Sent("users/data/save").size(); };

  save(user);
  save(user);  // under way already: the same text is not sent twice
  ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }));
  // The second save is turned away while the first is still waiting for the server, so its
  // DUPLICATED comes first in the list.
  EXPECT_EQ(results[0], std::make_pair(NetworkState::DUPLICATED, 0));
  EXPECT_EQ(results[1], std::make_pair(NetworkState::NORMAL, 200));
  EXPECT_EQ(sends(), 1u);
  // The uid stands in three places: in the envelope, in the list entry and inside the user data.
  EXPECT_EQ(
      Sent("users/data/save")[0].body,
      Envelope(7) +
          R"(,"data_list":[{"uid":7,"category":"user","data":{"uid":7,"coin":0,"jewel":0,"wave":1,)"
          R"("lan":null,"ct":null,"nickName":"Rook","lv":0,"exp":0,"ver":0,"crown":0,"trophy":0,)"
          R"("accGetJewel":0,"accUseJewel":0}}]})");

  UserData shouting = user;
  shouting.nickName = "ROOK";  // differs only in letter case: the same request
  save(shouting);
  // Read without pumping frames: a duplicate is reported before SaveDataAll returns.
  EXPECT_EQ(results.back(), std::make_pair(NetworkState::DUPLICATED, 0));

  // A failed save must not count as sent; otherwise the repeat below would be dropped as a
  // duplicate and wave 2 would never reach the server.
  Reply("users/data/save", {500, "oops"});
  user.wave = 2;
  save(user);
  ASSERT_TRUE(PumpUntil([&] { return results.size() == 4; }));
  EXPECT_EQ(results.back(), std::make_pair(NetworkState::ERROR, 500));
  Reply("users/data/save", {200, R"({"code":70000,"msg":"elsewhere"})"});
  save(user);  // the failed one again: sent, not a duplicate
  ASSERT_TRUE(PumpUntil([&] { return results.size() == 5; }));
  // Saving doesn't judge the code inside the answer. HTTP 200 with code 70000 is NORMAL, and the
  // code is passed on for the caller to act on.
  EXPECT_EQ(results.back(), std::make_pair(NetworkState::NORMAL, 70000));
  // The three are the first save, the one answered with 500 and its repeat; both duplicates stayed
  // on the device.
  EXPECT_EQ(sends(), 3u);

  engine::Reachability::SetOverride(false);
  user.wave = 3;
  save(user);
  EXPECT_EQ(results.back(), std::make_pair(NetworkState::ERROR, 0)) << "off line: at once";
  EXPECT_EQ(results.size(), 6u);
  EXPECT_EQ(sends(), 3u) << "nothing leaves the device";
}

// Every way an answer can fail takes the failure path of the calls that hand on data.
TEST_F(NetworkManagerTest, FailedAnswersAreErrorsWithoutData) {
  SignIn();
  struct Case {
    const char* what;
    CannedReply reply;
    bool refused = false;
  };
  const Case cases[] = {
      {"500", {500, "Internal Server Error"}},
      {"404", {404, ""}},
      {"malformed JSON", {200, R"({"code":200,"data":{"UserData":)"}},
      {"no data", {200, R"({"code":200,"msg":"fine"})"}},
      {"wrong types", {200, R"({"code":200,"data":{"weekNumber":"one"}})"}},
      {"time-out", {200, R"({"code":200,"data":{}})", "application/json", 0.9}},
      {"refused", {}, true},
  };
  // Shorter than the 0.9 second delay of the time-out case. It is set after SignIn, which keeps
  // the generous limit of the fixture.
  engine::Settings::Override("http_timeout_ms", "400");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reply("users/lobby", c.reply);
    // This case has to stay last: it points the server address at an unused port, and nothing in
    // the loop sets it back to the recorder.
    if (c.refused)
      engine::Settings::Override(
          "server_dev", "http://127.0.0.1:" + std::to_string(velmora::test::UnusedLoopbackPort()) +
                            "/tallowmere/");
    StringConst::Reload();
    std::optional<NetworkState> state;
    // Starts as true so that the false expected below can only come from the callback.
    bool hadData = true;
    net->LobbyInfo([&](NetworkState s, std::optional<LobbyInfo> info) {
      state = s;
      hadData = info.has_value();
    });
    ASSERT_TRUE(PumpUntil([&] { return state.has_value(); }));
    EXPECT_EQ(*state, NetworkState::ERROR);
    EXPECT_FALSE(hadData);
  }
}

// Here the code inside an HTTP 200 answer matters, and two calls report it differently: the
// ranking turns code 401 into ERROR and withholds the data that came with it, while the nickname
// stays NORMAL and gives false for 3001.
TEST_F(NetworkManagerTest, JudgedCallsWantCode200AndTheNicknameReportsIt) {
  SignIn();
  Reply("rankings/weekly/search", {200, R"({"code":401,"data":{"weekNumber":5}})"});
  Reply("users/nickname/save", {200, R"({"code":3001})"});
  std::optional<NetworkState> ranking;
  bool rankingData = true;
  net->GetWeeklyRanking("stage", [&](NetworkState s, std::optional<WeeklyRankingInfo> r) {
    ranking = s;
    rankingData = r.has_value();
  });
  std::vector<std::pair<NetworkState, bool>> nick;
  net->ChangeNickName("taken", [&](NetworkState s, bool ok) { nick.emplace_back(s, ok); });
  ASSERT_TRUE(PumpUntil([&] { return ranking && nick.size() == 1; }));
  EXPECT_EQ(*ranking, NetworkState::ERROR);
  EXPECT_FALSE(rankingData);
  EXPECT_EQ(nick[0], std::make_pair(NetworkState::NORMAL, false));

  Reply("users/nickname/save", {200, R"({"code":200})"});
  net->ChangeNickName("free", [&](NetworkState s, bool ok) { nick.emplace_back(s, ok); });
  // Installed while the nickname request may still be under way. That is harmless, since the new
  // handler's table holds the same nickname answer.
  Reply("rankings/weekly/number",
        {200, R"({"code":200,"data":{"weekNumber":202601,"dateNumber":20260101}})"});
  std::optional<RankingNumber> numbers;
  net->GetRankingNumbers([&](NetworkState, std::optional<RankingNumber> n) { numbers = n; });
  ASSERT_TRUE(PumpUntil([&] { return nick.size() == 2 && numbers; }));
  EXPECT_EQ(nick[1], std::make_pair(NetworkState::NORMAL, true));
  EXPECT_EQ(numbers->weekNumber, 202601);

  Reply("users/nickname/save", {500, ""});
  net->ChangeNickName("down", [&](NetworkState s, bool ok) { nick.emplace_back(s, ok); });
  ASSERT_TRUE(PumpUntil([&] { return nick.size() == 3; }));
  // An HTTP failure is ERROR, which lets a caller tell a server that is down from a name that was
  // refused.
  EXPECT_EQ(nick[2], std::make_pair(NetworkState::ERROR, false));
}

TEST_F(NetworkManagerTest, TheSpecDocumentIsFetchedByVersionWithoutAToken) {
  SignIn();
  // Replaces the fixture's handler completely, because Reply can only answer below "/tallowmere/".
  // The version fills the {0} of the cdn_dev setting: 12 gives /cdn/spec-12.json, and 13 meets the
  // 404.
  server->SetHandler([](const RecordedRequest& r) {
    return r.path == "/cdn/spec-12.json" ? CannedReply{200, R"({"Common":[]})"}
                                         : CannedReply{404, ""};
  });
  std::vector<std::pair<NetworkState, engine::NullableString>> got;
  net->GetSpecData(12, [&](NetworkState s, engine::NullableString t) { got.emplace_back(s, t); });
  net->GetSpecData(13, [&](NetworkState s, engine::NullableString t) { got.emplace_back(s, t); });
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
  auto sent = Sent("/cdn/spec-12.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].Header("Content-Type"), "application/json");
  EXPECT_FALSE(sent[0].HasHeader("Authorization"));
  // The two downloads may finish in either order, so each result is judged by its state and not by
  // its position.
  for (auto& [s, text] : got) {
    if (s == NetworkState::NORMAL) {
      EXPECT_EQ(text, R"({"Common":[]})");
    } else {
      EXPECT_EQ(s, NetworkState::ERROR);
      EXPECT_TRUE(text.IsNull());
    }
  }
  EXPECT_TRUE(log().ContainsError("Error url : " + server->origin() +
                                  "/cdn/spec-13.json error : HTTP 404 code : 404"));
}

TEST_F(NetworkManagerTest, TheClockRequestRepeatsEverySecondUntilItIsAnswered) {
  Reply("time", {503, ""});
  int completed = 0;
  net->UpdateServerTime([&] { ++completed; });
  // Waits until the failed exchange is over as well as sent, so the frames counted next belong to
  // the pause before the repeat.
  ASSERT_TRUE(
      PumpUntil([&] { return Sent("time").size() == 1 && engine::HttpClient::InFlight() == 0; }));
  Frames(30);  // half a second of game time: not yet
  EXPECT_EQ(Sent("time").size(), 1u);
  // Put in place during the pause, so the second attempt succeeds and the request count stops at
  // two.
  Reply("time", {200, R"({"code":200,"data":{"serverTime":1767225600}})"});
  ASSERT_TRUE(PumpUntil([&] { return completed == 1; }));
  EXPECT_EQ(Sent("time").size(), 2u);
  // This answer is 3600 seconds less than the one at the start, so the gap falls from an hour to
  // 0, which shows that the repeated request was applied.
  EXPECT_EQ(NetworkManager::GapSecond(), 0);
}

TEST_F(NetworkManagerTest, ADestroyedClientNeverCallsBack) {
  Reply("version", {200, R"({"code":200,"data":{"status":0}})", "application/json", 0.2});
  bool called = false;
  net->CheckVersion(nullptr, [&](NetworkState, std::optional<VersionInfo>) { called = true; });
  engine::Destroy(net->gameObject());
  Frames(1);
  EXPECT_EQ(engine::HttpClient::InFlight(), 0) << "the exchange went with its host";
  // The condition is never true, so this simply runs frames for 0.4 seconds, past the 0.2 second
  // delay of the answer.
  PumpUntil([] { return false; }, 0.4);
  EXPECT_FALSE(called);
}

}  // namespace
