/*
 * Runs the account, save, lobby, nickname, ranking, mail, log and spec endpoints over real HTTP,
 * against servers started inside the test process. The fixture opens a database, starts a server
 * on it and points a client at the server's port; helpers then sign a player in, save records and
 * read the lobby back, passing the uid and token along in a small struct. Tests of refused
 * requests take the lobby's records as text beforehand and compare them afterwards, so a partial
 * write shows up. The fixture's tests run once for each of two database backends, while the
 * startup test at the end builds its servers by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/server_core.h"
#include "server/core/server_log.h"
#include "server/game_server.h"
#include "tests/server/support/server_test_support.h"
#include "tests/server/support/test_client.h"

using namespace server;
using engine::json::FromJson;
using engine::json::ToJson;
using velmora::test::Backend;
using velmora::test::HttpReply;
using velmora::test::LogCapture;
using velmora::test::TestClient;
using velmora::test::TestDatabase;

namespace {

using velmora::test::ReadFile;

// What a sign-in yields and later calls need: the uid goes into the request body and the token
// into the authorization. It is a plain copy, so an older one keeps its token after a newer
// sign-in has replaced it, which the tests of stale tokens rely on.
struct Session {
  int uid = 0;
  std::string token;
};

// Parses a reply body into a record. It uses EXPECT because GoogleTest's ASSERT macros work only
// in functions returning void; after a parse error the test is marked as failed but goes on with
// whatever was filled in.
template <class T>
T Read(const HttpReply& r) {
  T out;
  engine::json::Status st = FromJson(r.body, out);
  EXPECT_TRUE(st.ok()) << st.ToString() << " in " << r.body;
  return out;
}

// Fixture parameterized by database backend. Each test gets its own database, server and client,
// so device names such as "phone-1" can be used again in every test and still mean a new account.
class ApiTest : public ::testing::TestWithParam<Backend> {
 protected:
  // The order matters: StartServer reads the data folder and URL from db_, and the client's
  // address needs the port, which is known once the server has started.
  void SetUp() override {
    db_ = std::make_unique<TestDatabase>(GetParam());
    VELMORA_REQUIRE_DB(*db_);
    server_ = StartServer();
    ASSERT_TRUE(server_);
    client_ = std::make_unique<TestClient>("http://127.0.0.1:" + std::to_string(server_->port()));
  }

  // Starts a server on the fixture's database. Calling it again while server_ is running gives a
  // second server on the same data. With a certificate and key it is started for HTTPS, otherwise
  // for plain HTTP.
  std::unique_ptr<GameServer> StartServer(const std::string& cert = "",
                                          const std::string& key = "") {
    GameServerOptions o;
    // Port 0 lets the system choose a free port, so servers can run side by side; callers ask
    // port() for the real one.
    o.port = 0;
    o.threads = 16;
    o.dataDir = db_->dataDir();
    o.dbUrl = db_->dbUrl();
    o.assetsDir = velmora::test::AssetsDir();
    o.tlsCert = cert;
    o.tlsKey = key;
    // Every test player signs up from loopback, many within a minute.
    o.core.newAccountsPerAddressMinute = 0;
    auto s = std::make_unique<GameServer>(o);
    std::string error;
    // A failed start is reported here with its reason and comes back as null, because ASSERT
    // cannot be used in a function that returns a value. Callers stop the test with ASSERT_TRUE on
    // the result.
    if (!s->Start(&error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return s;
  }

  TestClient& client() { return *client_; }

  // Signs in as a guest through the given client, or the fixture's own when via is null. The
  // account follows the device name: the same name again gives the same uid with a new token, and
  // the earlier token stops working. Without data in the answer, the result has uid 0 and an empty
  // token.
  Session Guest(const std::string& device, TestClient* via = nullptr) {
    AuthLoginRequest r("", "guest");
    r.v = 10203;
    r.p = "android";
    r.d = device;
    HttpReply reply = (via ? via : client_.get())->Post("auth/login", ToJson(r));
    EXPECT_EQ(reply.status, 200) << reply.body;
    AuthLoginResponse a = Read<AuthLoginResponse>(reply);
    if (!a.data) return {};
    return {a.data->uid, a.data->token.str()};
  }

  // Sends all the entries in one request, with the session's uid on the list. The reply is
  // returned unchecked, since some tests expect the save to be refused; those that need it to
  // succeed check the status themselves.
  HttpReply Save(const Session& s, std::vector<SaveEntry> entries, TestClient* via = nullptr) {
    return (via ? via : client_.get())
        ->Post("users/data/save", ToJson(SaveDataListRequest(s.uid, std::move(entries))), s.token);
  }

  // Expects success both as HTTP status and as the code in the body, so tests that expect a
  // refusal post to users/lobby directly. When the answer has no data an empty LobbyInfo is
  // returned, and callers check its optional parts before reading them.
  LobbyInfo Lobby(const Session& s, TestClient* via = nullptr) {
    HttpReply r =
        (via ? via : client_.get())->Post("users/lobby", ToJson(RequestBase(s.uid)), s.token);
    EXPECT_EQ(r.status, 200) << r.body;
    LobbyInfoResponse lobby = Read<LobbyInfoResponse>(r);
    EXPECT_EQ(lobby.code, 200) << r.body;
    return lobby.data.value_or(LobbyInfo{});
  }

  // The stored records as text, to compare a lobby before and after a refused request.
  std::string Stored(const Session& s) { return ToJson(Lobby(s).UserData); }

  // Members are destroyed in reverse order: client, server, database, then the log capture. The
  // server therefore goes while its database still exists, and the capture outlives them all.
  LogCapture log_;
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<GameServer> server_;
  std::unique_ptr<TestClient> client_;
};

TEST_P(ApiTest, ANewGuestGetsAnAccountAndAToken) {
  AuthLoginRequest r("", "guest");
  r.d = "phone-1";
  AuthLoginResponse first = Read<AuthLoginResponse>(client().Post("auth/login", ToJson(r)));
  ASSERT_EQ(first.code, 200);
  ASSERT_TRUE(first.data);
  EXPECT_EQ(first.data->isNew, 1);
  EXPECT_EQ(first.data->isNickname, 0);
  EXPECT_EQ(first.data->isBanned, 0);
  EXPECT_GT(first.data->uid, 0);
  // The forged token used in a later test has this same length of 64, so it is its value that gets
  // it refused there and not its size.
  EXPECT_EQ(first.data->token.str().size(), 64u);

  LobbyInfo lobby = Lobby({first.data->uid, first.data->token.str()});
  ASSERT_TRUE(lobby.UserData);
  EXPECT_FALSE(lobby.UserData->user) << "nothing saved yet: the game creates a new player";
  EXPECT_FALSE(lobby.UserData->time);

  // The very same request again: the device is recognized, so the uid stays and isNew drops to 0,
  // but a different token is issued.
  AuthLoginResponse again = Read<AuthLoginResponse>(client().Post("auth/login", ToJson(r)));
  EXPECT_EQ(again.data->isNew, 0);
  EXPECT_EQ(again.data->uid, first.data->uid);
  EXPECT_NE(again.data->token, first.data->token);
}

// Saves six categories, then two of them again with changes, and expects the lobby to give the
// newer version of those two and the first version of the other four.
TEST_P(ApiTest, TheLobbyReturnsExactlyWhatTheLastSaveStored) {
  Session s = Guest("phone-1");
  UserData user = velmora::test::SampleUser(s.uid);
  UnitCardData legion = velmora::test::SampleUnitCard();
  TimeData time = velmora::test::SampleTime();
  std::vector<CardData> cards(2);
  cards[0].id = 1000101;
  cards[0].skins = {1, 2};
  std::vector<QuestData> quests(1);
  quests[0].rewarded = true;
  std::vector<UpgradeData> upgrades(1);
  upgrades[0].lv = 9;
  HttpReply first = Save(s, {SaveUserRequest(s.uid, user), SaveUnitCardRequest(s.uid, legion),
                             SaveTimeRequest(s.uid, time), SaveCardRequest(s.uid, cards),
                             SaveQuestRequest(s.uid, quests), SaveUpgradeRequest(s.uid, upgrades)});
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(Read<EmptyResponse>(first).code, 200);

  // Each change checks something different: the fraction added to timeRewardT must not be rounded
  // away, and the d1Pack that is now empty must replace the stored one, which a save that merged
  // fields would leave in place.
  user.coin += 1;
  time.timeRewardT += 0.5;
  time.d1Pack.reset();
  ASSERT_EQ(Save(s, {SaveUserRequest(s.uid, user), SaveTimeRequest(s.uid, time)}).status, 200);

  // The reply is kept as text as well as parsed. Comparing records alone would not notice a
  // mistake that writing and reading share, as both sides use the same record code.
  HttpReply raw = client().Post("users/lobby", ToJson(RequestBase(s.uid)), s.token);
  LobbyInfo lobby = Read<LobbyInfoResponse>(raw).data.value_or(LobbyInfo{});
  ASSERT_TRUE(lobby.UserData && lobby.UserData->user && lobby.UserData->time &&
              lobby.UserData->unit_card);
  EXPECT_EQ(ToJson(*lobby.UserData->user), ToJson(user));
  EXPECT_EQ(ToJson(*lobby.UserData->unit_card), ToJson(legion));
  EXPECT_EQ(ToJson(*lobby.UserData->time), ToJson(time));
  EXPECT_EQ(ToJson(lobby.UserData->cards), ToJson(cards));
  EXPECT_EQ(ToJson(lobby.UserData->quests), ToJson(quests));
  EXPECT_EQ(ToJson(lobby.UserData->upgrades), ToJson(upgrades));
  // Spot checks on the text itself, independent of the shared records.
  EXPECT_NE(raw.body.find(R"("accLogin":9000000003,"attDay":4,"bAttR":true)"), std::string::npos);
  // The number has to appear with all its digits and its fraction, not in exponent form.
  EXPECT_NE(raw.body.find(R"("timeRewardT":63900000012.75)"), std::string::npos);
  // An empty pack is written as null and not left out of the object.
  EXPECT_NE(raw.body.find(R"("revengePack":{"id":4,"endTime":63900000016},"d1Pack":null)"),
            std::string::npos);
  EXPECT_NE(raw.body.find(R"("nickName":"용감한기사")"), std::string::npos);
}

// One device signs in twice, and the first token must then be turned away for saving and for
// reading, with nothing stored.
TEST_P(ApiTest, ASecondSignInMakesTheFirstTokenAnswer70000) {
  Session first = Guest("phone-1");
  UserData user = velmora::test::SampleUser(first.uid);
  ASSERT_EQ(Save(first, {SaveUserRequest(first.uid, user)}).status, 200);
  Session second = Guest("phone-1");
  ASSERT_EQ(second.uid, first.uid);

  UserData changed = user;
  changed.coin = 1;
  HttpReply stale = Save(first, {SaveUserRequest(first.uid, changed)});
  // A superseded token is answered with HTTP 200 and the code 70000 in the body, unlike an unknown
  // token, which gets HTTP status 401. Both values have to be checked to tell this refusal from a
  // success.
  EXPECT_EQ(stale.status, 200);
  EXPECT_EQ(Read<EmptyResponse>(stale).code, 70000);
  HttpReply lobby = client().Post("users/lobby", ToJson(RequestBase(first.uid)), first.token);
  EXPECT_EQ(Read<LobbyInfoResponse>(lobby).code, 70000);

  LobbyInfo now = Lobby(second);
  ASSERT_TRUE(now.UserData && now.UserData->user);
  EXPECT_EQ(now.UserData->user->coin, user.coin) << "the stale save stored nothing";
  // The same changed record is accepted with the current token, which shows that the earlier
  // refusal came from the token and not from the data.
  EXPECT_EQ(Read<EmptyResponse>(Save(second, {SaveUserRequest(second.uid, changed)})).code, 200);
}

TEST_P(ApiTest, ForgedMissingAndForeignTokensAndUidsAreRefused) {
  Session a = Guest("phone-a"), b = Guest("phone-b");
  ASSERT_EQ(Save(a, {SaveUserRequest(a.uid, velmora::test::SampleUser(a.uid))}).status, 200);
  // Player b has saved nothing, so its text is that of an account without records. It would change
  // if the foreign entry uid let a's request write into b's account.
  std::string aBefore = Stored(a), bBefore = Stored(b);
  UserData evil = velmora::test::SampleUser(a.uid);
  evil.coin = 999'999'999'999;

  // One save request: the authorization header, where nullopt sends none, the uid on the list and
  // the uid on its single entry. The expected status is 401 when the header yields no valid token,
  // and 403 when the token is valid but one of the uids is not its owner's.
  struct Case {
    const char* what;
    std::optional<std::string> authorization;
    int bodyUid;
    int entryUid;
    int status;
  } cases[] = {
      {"no token", std::nullopt, a.uid, a.uid, 401},
      {"forged token", "Bearer " + std::string(64, 'f'), a.uid, a.uid, 401},
      {"empty bearer", std::string("Bearer "), a.uid, a.uid, 401},
      {"other scheme", "Basic " + a.token, a.uid, a.uid, 401},
      {"someone else's token", "Bearer " + b.token, a.uid, a.uid, 403},
      {"foreign body uid", "Bearer " + a.token, b.uid, b.uid, 403},
      {"foreign entry uid", "Bearer " + a.token, a.uid, b.uid, 403},
      {"body uid 0", "Bearer " + a.token, 0, a.uid, 403},
  };
  for (const Case& c : cases) {
    SaveDataListRequest req(c.bodyUid, {SaveUserRequest(c.entryUid, evil)});
    // PostRaw takes the full path and the complete header value, which allows the wrong scheme and
    // the empty bearer; Post takes a short path and a bare token.
    HttpReply r = client().PostRaw("/tallowmere/users/data/save", ToJson(req), c.authorization);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
    // For these refusals the code in the body repeats the HTTP status.
    EXPECT_EQ(Read<ResponseBase>(r).code, c.status) << c.what;
  }
  EXPECT_EQ(Stored(a), aBefore);
  EXPECT_EQ(Stored(b), bBefore);

  // Every call that takes a token refuses to go without one.
  for (const char* path :
       {"users/lobby", "users/data/save", "users/nickname/save", "rankings/weekly",
        "rankings/weekly/search", "rankings/weekly/number", "rankings/daily",
        "rankings/daily/search", "postbox/list", "postbox/reward", "logs/custom"}) {
    HttpReply r = client().Post(path, ToJson(RequestBase(a.uid)));
    EXPECT_EQ(r.status, 401) << path;
    // Here the token is a's and valid, but the body names b, so a path that checked the token
    // alone would fail this step.
    r = client().Post(path, ToJson(RequestBase(b.uid)), a.token);
    EXPECT_EQ(r.status, 403) << path << " with a foreign uid";
  }
}

// Sends malformed, mistyped and oversized bodies with a valid token, so that it is the body that
// gets refused, and checks that the stored records stay as they were.
TEST_P(ApiTest, BadBodiesGet400Or413AndChangeNothing) {
  Session s = Guest("phone-1");
  ASSERT_EQ(Save(s, {SaveUserRequest(s.uid, velmora::test::SampleUser(s.uid))}).status, 200);
  std::string before = Stored(s);
  std::string uid = std::to_string(s.uid);
  // The start of a user entry, left open after "data": so that each case can append its own value
  // and closing brackets. With coin as text, for example, the case adds {"coin":"lots"} and then
  // }]} to close the entry, the list and the request.
  std::string entry = R"({"uid":)" + uid + R"(,"category":"user","data":)";
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"not JSON", "{\"uid\":" + uid + ",\"data_list\":["},
      {"empty", ""},
      {"not an object", "[1,2]"},
      {"uid as text", R"({"uid":")" + uid + R"(","data_list":[]})"},
      {"list as object", R"({"uid":)" + uid + R"(,"data_list":{}})"},
      {"coin as text", R"({"uid":)" + uid + R"(,"data_list":[)" + entry + R"({"coin":"lots"}}]})"},
      {"wave too large",
       R"({"uid":)" + uid + R"(,"data_list":[)" + entry + R"({"wave":4294967296}}]})"},
      {"data missing", R"({"uid":)" + uid + R"(,"data_list":[)" + entry + R"(null}]})"},
      {"unknown category", R"({"uid":)" + uid + R"(,"data_list":[{"uid":)" + uid +
                               R"(,"category":"gold","data":{}}]})"},
      {"good entry then a bad one", R"({"uid":)" + uid + R"(,"data_list":[)" + entry +
                                        R"({"coin":1}},)" + entry + R"({"isUse":1}},{"uid":)" +
                                        uid + R"(,"category":"time","data":{"bAttR":1}}]})"},
  };
  // The case with a good entry before bad ones matters most: its first entry sets coin to 1 and is
  // valid by itself. The comparison with before further down fails if that entry was stored before
  // the later ones were refused.
  for (const Case& c : cases) {
    HttpReply r = client().Post("users/data/save", c.body, s.token);
    EXPECT_EQ(r.status, 400) << c.what << ": " << r.body;
    ResponseBase answer = Read<ResponseBase>(r);
    EXPECT_EQ(answer.code, 400) << c.what;
    EXPECT_FALSE(answer.msg.empty()) << c.what;
  }
  // The padding alone is 1100 * 1024 = 1,126,400 bytes, somewhat more than 1 MiB (1,048,576). The
  // body is otherwise valid JSON, so 413 can come only from its size.
  std::string big = R"({"uid":)" + uid + R"(,"pad":")" + std::string(1100 * 1024, 'x') + "\"}";
  EXPECT_EQ(client().Post("users/data/save", big, s.token).status, 413);
  EXPECT_EQ(client().PostRaw("/tallowmere/users/data/save", big, "Bearer " + s.token, true).status,
            413);
  EXPECT_EQ(Stored(s), before);

  // A NUL inside a text is refused rather than kept by one store and cut short by another.
  EXPECT_EQ(client()
                .Post("users/data/save",
                      R"({"uid":)" + uid + R"(,"data_list":[)" + entry + R"({"lan":"K\u0000R"}}]})",
                      s.token)
                .status,
            400);
  EXPECT_EQ(
      client()
          .Post("users/nickname/save", R"({"uid":)" + uid + R"(,"nickname":"ab\u0000cd"})", s.token)
          .status,
      400);
  EXPECT_EQ(Stored(s), before);
  EXPECT_EQ(Lobby(s).nickname.IsNull(), true);

  // The calls without a token read their bodies just as strictly.
  EXPECT_EQ(client().Post("version", R"({"v":"new"})").status, 400);
  EXPECT_EQ(client().Post("auth/login", R"({"auth_platform":5})").status, 400);
  EXPECT_EQ(client().Post("time", "{").status, 400);
}

// Walks through the remaining endpoints in one session. Later steps build on earlier ones: the
// ranking shows the nickname saved before it, and the daily list is compared with the date number
// fetched for the weekly one.
TEST_P(ApiTest, TheOtherEndpointsAnswerTheirRecords) {
  ServerCore& core = server_->core();
  // The settings are written straight into the running server's core, so the version and config
  // answers below must reflect changes made after the start.
  ASSERT_TRUE(core.config().PutEntry("event", "on", std::string("KR"), std::string("bool")).ok());
  ASSERT_TRUE(core.config().SetLatestVersion(10300).ok());

  InfoRequest info;
  info.v = 10203;
  VersionInfoResponse version = Read<VersionInfoResponse>(client().Post("version", ToJson(info)));
  ASSERT_TRUE(version.data);
  // The client reports 10203 while the latest version is 10300; being behind still gives status 0
  // here, with the newer number in app_version.
  EXPECT_EQ(version.data->status, 0);
  EXPECT_EQ(version.data->spec_version, 1);
  EXPECT_EQ(version.data->app_version, 10300);

  ConfigResponse config = Read<ConfigResponse>(client().Post("config", ToJson(RequestBase())));
  ASSERT_TRUE(config.data);
  ASSERT_EQ(config.data->config.size(), 1u);
  EXPECT_EQ(config.data->config[0].key, "event");
  EXPECT_EQ(config.data->config[0].filter, "KR");

  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  TimeInfoResponse time = Read<TimeInfoResponse>(client().Post("time", "{}"));
  ASSERT_TRUE(time.data);
  // The server runs on the same machine and clock, so the allowance of 5 seconds covers a slow run
  // and not a clock difference.
  EXPECT_NEAR(static_cast<double>(time.data->serverTime), static_cast<double>(now), 5.0);

  Session s = Guest("phone-1");
  NickNameResponse nick = Read<NickNameResponse>(
      client().Post("users/nickname/save", ToJson(NickNameRequest(s.uid, "기사단장")), s.token));
  EXPECT_EQ(nick.code, 200);
  EXPECT_EQ(Lobby(s).nickname, "기사단장");
  Session other = Guest("phone-2");
  nick = Read<NickNameResponse>(client().Post(
      "users/nickname/save", ToJson(NickNameRequest(other.uid, "기사단장")), other.token));
  // The name is already held by the first player, so a second account asking for it is told so
  // through the code.
  EXPECT_EQ(nick.code, Code::NicknameTaken);

  WeekNumberResponse numbers = Read<WeekNumberResponse>(
      client().Post("rankings/weekly/number", ToJson(RequestBase()), s.token));
  ASSERT_TRUE(numbers.data);
  EXPECT_GT(numbers.data->weekNumber, 202600);
  EXPECT_GT(numbers.data->dateNumber, 20260000);

  UpdateWeeklyRankingRequest weekly(s.uid);
  weekly.key = "wave";
  weekly.score = 120;
  weekly.update = 1;
  // The week comes from the server's own answer, so the score lands in the current week whatever
  // day the test runs.
  weekly.week = numbers.data->weekNumber;
  weekly.data = RankInfo{5, 0.75f};
  WeeklyRankingResponse w =
      Read<WeeklyRankingResponse>(client().Post("rankings/weekly", ToJson(weekly), s.token));
  ASSERT_TRUE(w.data && w.data->myInfo);
  EXPECT_EQ(w.data->myInfo->rank, 1);
  EXPECT_EQ(w.data->myInfo->nickName, "기사단장");
  ASSERT_TRUE(w.data->myInfo->data);
  EXPECT_FLOAT_EQ(w.data->myInfo->data->wRate, 0.75f);
  WeeklyRankingResponse ws = Read<WeeklyRankingResponse>(
      client().Post("rankings/weekly/search", ToJson(SearchWeeklyRankingRequest(other.uid, "wave")),
                    other.token));
  ASSERT_TRUE(ws.data);
  EXPECT_EQ(ws.data->totalUserCount, 1);
  ASSERT_EQ(ws.data->rankings.size(), 1u);
  EXPECT_EQ(ws.data->rankings[0].score, 120);
  // The second player can read the list without being on it: the count and the rows cover the one
  // player with a score, and myInfo is still filled in, with rank 0.
  EXPECT_EQ(ws.data->myInfo->rank, 0) << "no score this week";

  UpdateDailyRankingRequest daily(other.uid);
  daily.key = "damage";
  daily.score = 99.5;
  daily.listing = 1;
  DailyRankingResponse d =
      Read<DailyRankingResponse>(client().Post("rankings/daily", ToJson(daily), other.token));
  ASSERT_TRUE(d.data);
  // In the daily answer the field named weekNumber carries the date number, not the week.
  EXPECT_EQ(d.data->weekNumber, numbers.data->dateNumber);
  EXPECT_EQ(d.data->rankings.size(), 1u);
  DailyRankingResponse ds = Read<DailyRankingResponse>(client().Post(
      "rankings/daily/search", ToJson(SearchDailyRankingRequest(s.uid, "damage")), s.token));
  EXPECT_EQ(ds.data->totalUserCount, 1);

  MailRow mail;
  mail.uid = s.uid;
  mail.title = "보상";
  mail.rewardType = "JEWEL";
  mail.rewardCount = 50;
  // Mail is sent through the core because players have no call for it. The returned value is the
  // mail's id, which the claim below must name.
  Result<int> sent = core.postBox().Send(mail);
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(Lobby(s).existsPost, 1);
  PostBoxResponse box = Read<PostBoxResponse>(
      client().Post("postbox/list", ToJson(PostBoxRequest(s.uid, "KR")), s.token));
  ASSERT_TRUE(box.data);
  ASSERT_EQ(box.data->list.size(), 1u);
  EXPECT_EQ(box.data->list[0].title, "보상");
  EXPECT_EQ(box.data->list[0].reward_count, 50);
  PostBoxRewardResponse claim = Read<PostBoxRewardResponse>(
      client().Post("postbox/reward", ToJson(PostBoxRewardRequest(s.uid, sent.value)), s.token));
  ASSERT_TRUE(claim.data);
  EXPECT_EQ(claim.data->post_id, sent.value);
  // Claiming the same mail twice must not pay twice: the second answer has the MailClaimed code
  // and no data, and the lobby no longer reports waiting mail.
  claim = Read<PostBoxRewardResponse>(
      client().Post("postbox/reward", ToJson(PostBoxRewardRequest(s.uid, sent.value)), s.token));
  EXPECT_EQ(claim.code, Code::MailClaimed);
  EXPECT_FALSE(claim.data);
  EXPECT_EQ(Lobby(s).existsPost, 0);

  OpenPackLog pack;
  pack.cid = "9";
  pack.loc = "shop";
  pack.rewards = {RewardData(RewardType::CARD, 20003, 4, true)};
  EXPECT_EQ(Read<EmptyResponse>(
                client().Post("logs/custom", ToJson(OpenPackLogRequest(s.uid, pack)), s.token))
                .code,
            200);
  std::vector<SqlRow> logs;
  // Reads the table directly and without waiting, so the row has to be in the store by the time
  // the call is answered.
  ASSERT_TRUE(core.context().store().Read([&](StoreSession& st) {
    logs = st.Run("SELECT uid, category, body FROM custom_logs").rows;
  }));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].Int(0), s.uid);
  EXPECT_EQ(logs[0].Text(1), "PACK");
  EXPECT_NE(logs[0].Text(2).find("\"reward_key\":20003"), std::string::npos);

  HttpReply spec = client().Get("/tallowmere/dev/tallowmere-spec-1.json");
  EXPECT_EQ(spec.status, 200);
  // The spec is served byte for byte as it is in the balance file. Version 2 does not exist and x
  // is not a number, and both give 404.
  EXPECT_EQ(spec.body, ReadFile(velmora::test::DefaultBalancePath()));
  EXPECT_EQ(client().Get("/tallowmere/dev/tallowmere-spec-2.json").status, 404);
  EXPECT_EQ(client().Get("/tallowmere/dev/tallowmere-spec-x.json").status, 404);
  EXPECT_EQ(client().Post("nothing/here", "{}").status, 404);
}

// Sends numbers just outside or far beyond what their fields hold. Each must be refused, not
// wrapped or clamped, and the message must name the field.
TEST_P(ApiTest, NumbersOutsideTheirFieldsAreRefusedNamingTheField) {
  Session s = Guest("phone-1");
  ASSERT_EQ(Save(s, {SaveUserRequest(s.uid, velmora::test::SampleUser(s.uid)),
                     SaveTimeRequest(s.uid, velmora::test::SampleTime())})
                .status,
            200);
  std::string before = Stored(s);
  std::string uid = std::to_string(s.uid);
  // Builds a save request with a single entry of the given category; data is inserted as raw JSON,
  // because the records could not hold these numbers.
  auto save = [&](const std::string& category, const std::string& data) {
    return R"({"uid":)" + uid + R"(,"data_list":[{"uid":)" + uid + R"(,"category":")" + category +
           R"(","data":)" + data + "}]}";
  };
  // The limits tried are those of the field types: 2147483648 is one more than a 32-bit int holds,
  // 9223372036854775808 one more than a 64-bit one, and 1e39 is beyond a float's maximum of about
  // 3.4e38. A uid of 4294967296 would become 0 if cut to 32 bits.
  struct Case {
    const char* endpoint;
    std::string body;
    const char* field;
  } cases[] = {
      // 64-bit fields.
      {"users/data/save", save("user", R"({"coin":-9223372036854775809})"), "coin"},
      {"users/data/save", save("user", R"({"coin":9223372036854775808})"), "coin"},
      {"users/data/save", save("user", R"({"jewel":1e19})"), "jewel"},
      {"users/data/save", save("time", R"({"nFCT":18446744073709551616})"), "nFCT"},
      // 32-bit fields.
      {"users/data/save", save("user", R"({"wave":2147483648})"), "wave"},
      {"users/data/save", save("user", R"({"wave":-2147483649})"), "wave"},
      {"users/data/save", R"({"uid":4294967296,"data_list":[]})", "uid"},
      {"rankings/weekly", R"({"uid":)" + uid + R"(,"key":"damage","score":2147483648})", "score"},
      {"rankings/weekly", R"({"uid":)" + uid + R"(,"key":"damage","score":1,"week":-2147483649})",
       "week"},
      {"rankings/daily",
       R"({"uid":)" + uid + R"(,"key":"damage","score":1,"update":1,"data":{"wRate":1e39}})",
       "wRate"},
      {"postbox/reward", R"({"uid":)" + uid + R"(,"post_id":9223372036854775807})", "post_id"},
  };
  for (const Case& c : cases) {
    HttpReply r = client().Post(c.endpoint, c.body, s.token);
    EXPECT_EQ(r.status, 400) << c.body << ": " << r.body;
    ResponseBase answer = Read<ResponseBase>(r);
    EXPECT_NE(answer.msg.str().find(c.field), std::string::npos) << c.body << ": " << r.body;
  }
  EXPECT_EQ(Stored(s), before);
  // The lobby does not show rankings, so the "damage" board is asked separately whether a refused
  // weekly score got in.
  WeeklyRankingResponse board = Read<WeeklyRankingResponse>(client().Post(
      "rankings/weekly/search", ToJson(SearchWeeklyRankingRequest(s.uid, "damage")), s.token));
  ASSERT_TRUE(board.data);
  EXPECT_EQ(board.data->totalUserCount, 0) << "a refused score was stored";
}

// Runs fn(i) on n threads released together.
template <class Fn>
void AllAtOnce(int n, Fn fn) {
  // Counts the threads that have started. Each one adds itself and then waits until the count
  // reaches n, so the calls to fn overlap instead of running one by one as the threads are
  // created. Yielding lets the remaining threads start when there are fewer cores than threads.
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      ++ready;
      while (ready.load() < n) std::this_thread::yield();
      fn(i);
    });
  // The threads hold references to ready and fn, so they must all end before this function
  // returns.
  for (std::thread& t : threads) t.join();
}

// Races 16 requests, as many as the server has threads, first for one new device and then for one
// nickname. Three rounds with new names give a lost race more chances to show.
TEST_P(ApiTest, SignInsAndNicknameClaimsArrivingTogetherFollowTheRules) {
  constexpr int kAtOnce = 16;
  std::string base = "http://127.0.0.1:" + std::to_string(server_->port());
  for (int round = 0; round < 3; ++round) {
    // The first sign-ins of one new device, all at once: one account, and no failure.
    std::vector<HttpReply> replies(kAtOnce);
    std::string device = "new-phone-" + std::to_string(round);
    AllAtOnce(kAtOnce, [&](int i) {
      // Each thread has its own client and writes to its own slot of replies, which keeps its size
      // during the race, so no lock is needed.
      replies[static_cast<size_t>(i)] =
          TestClient(base).Post("auth/login", velmora::test::GuestSignInBody(device));
    });
    std::set<int> uids;
    int created = 0;
    for (const HttpReply& r : replies) {
      ASSERT_EQ(r.status, 200) << r.body;
      AuthLoginResponse a = Read<AuthLoginResponse>(r);
      ASSERT_TRUE(a.data) << r.body;
      uids.insert(a.data->uid);
      // isNew is 1 for the request that created the account and 0 for the others, so the sum
      // counts creations. The set of uids shrinks to one element when all 16 answers name the same
      // account.
      created += a.data->isNew;
    }
    EXPECT_EQ(uids.size(), 1u) << "one account for one device";
    EXPECT_EQ(created, 1);

    // Accounts claiming one nickname at once: one gets it, the others are told it is taken.
    std::vector<Session> players;
    // These sign-ins run one after another before the race starts, so that only the nickname
    // claims compete.
    for (int i = 0; i < kAtOnce; ++i)
      players.push_back(Guest("claimer-" + std::to_string(round) + "-" + std::to_string(i)));
    std::string name = "같은이름" + std::to_string(round);
    AllAtOnce(kAtOnce, [&](int i) {
      const Session& p = players[static_cast<size_t>(i)];
      replies[static_cast<size_t>(i)] = TestClient(base).Post(
          "users/nickname/save", ToJson(NickNameRequest(p.uid, name)), p.token);
    });
    int won = 0, taken = 0;
    for (const HttpReply& r : replies) {
      ASSERT_EQ(r.status, 200) << r.body;
      int code = Read<ResponseBase>(r).code;
      // Losing the race is a normal answer with HTTP 200, so the code decides. Of 16 claims, 1
      // must win and 15 must find the name taken; any other code makes the counts fall short.
      won += code == 200;
      taken += code == Code::NicknameTaken;
    }
    EXPECT_EQ(won, 1) << name;
    EXPECT_EQ(taken, kAtOnce - 1) << name;
  }
}

// Both servers use the fixture's data folder and database URL. What one stores must be visible
// through the other at once, so a server may not rely on records or tokens remembered in its own
// memory.
TEST_P(ApiTest, TwoServersOnOneDatabaseSeeEachOthersWork) {
  std::unique_ptr<GameServer> second = StartServer();
  ASSERT_TRUE(second);
  TestClient other("http://127.0.0.1:" + std::to_string(second->port()));

  Session s = Guest("phone-1");
  UserData user = velmora::test::SampleUser(s.uid);
  ASSERT_EQ(Save(s, {SaveUserRequest(s.uid, user)}).status, 200);
  LobbyInfo there = Lobby(s, &other);
  ASSERT_TRUE(there.UserData && there.UserData->user);
  EXPECT_EQ(ToJson(*there.UserData->user), ToJson(user));

  // A sign-in on the other server supersedes the token this one issued.
  Session moved = Guest("phone-1", &other);
  // The request goes to the first server, which issued this token itself, and must still learn
  // that the sign-in elsewhere replaced it.
  EXPECT_EQ(Read<EmptyResponse>(Save(s, {SaveUserRequest(s.uid, user)})).code, 70000);
  user.wave = 500;
  EXPECT_EQ(Read<EmptyResponse>(Save(moved, {SaveUserRequest(moved.uid, user)})).code, 200);
  EXPECT_EQ(Lobby(moved).UserData->user->wave, 500);
}

TEST_P(ApiTest, ServesHttpsWithACertificate) {
  const auto& dir = db_->temp().path();
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" +
                    cert +
                    "' -days 2 -subj /CN=localhost "
                    "-addext subjectAltName=DNS:localhost,IP:127.0.0.1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "openssl could not make a certificate";
  // The fixture's client still points at the old server's port, so from here on the calls go
  // through tls or other clients made in this test.
  server_.reset();
  server_ = StartServer(cert, key);
  ASSERT_TRUE(server_);
  EXPECT_EQ(server_->baseUrl().rfind("https://", 0), 0u);
  std::string base = "https://127.0.0.1:" + std::to_string(server_->port());
  // The certificate is its own issuer, so it is given to the client as the one to trust.
  TestClient tls(base, cert);
  Session s = Guest("phone-1", &tls);
  EXPECT_GT(s.uid, 0);
  EXPECT_EQ(Save(s, {SaveTimeRequest(s.uid, velmora::test::SampleTime())}, &tls).status, 200);
  EXPECT_EQ(tls.Get("/tallowmere/dev/tallowmere-spec-1.json").status, 200);
  TestClient untrusting(base);
  // Status 0 means that no HTTP answer arrived: the handshake fails before the request is sent.
  EXPECT_EQ(untrusting.Post("time", "{}").status, 0) << "a client that does not trust it";
  TestClient plain("http://127.0.0.1:" + std::to_string(server_->port()));
  EXPECT_NE(plain.Post("time", "{}").status, 200);
}

TEST_P(ApiTest, TheLogShowsCallsButNeverTokens) {
  Session s = Guest("phone-secret-device");
  ASSERT_EQ(Save(s, {SaveUserRequest(s.uid, velmora::test::SampleUser(s.uid))}).status, 200);
  // A refused call is logged too. The wrong token contains the real one, so the search below would
  // also find it if refusals wrote out the token they were given.
  client().Post("users/lobby", ToJson(RequestBase(s.uid)), s.token + "x");
  Lobby(s);
  // Access lines are written just after the answer goes out: wait for the save's.
  auto sawSave = [&] {
    for (const std::string& line : log_.lines())
      if (line.find("access POST /tallowmere/users/data/save 200") != std::string::npos &&
          line.find("uid=" + std::to_string(s.uid)) != std::string::npos)
        return true;
    return false;
  };
  // Waits up to two seconds for the line. The result is not used here, as the next line checks
  // again and reports the failure.
  velmora::test::WaitUntil(sawSave, 2.0);
  EXPECT_TRUE(sawSave()) << "no access line for the save";
  for (const std::string& line : log_.lines()) {
    EXPECT_EQ(line.find(s.token), std::string::npos) << line;
    EXPECT_EQ(line.find("phone-secret-device"), std::string::npos) << line;
  }
}

// Each expected figure follows from the calls made here: one sign-in, one save, one lobby call
// without a token and one unknown page, which is counted under "other" and not under its own path.
TEST_P(ApiTest, HealthAndMetrics) {
  HttpReply health = client().Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, "ok\n");
  Session s = Guest("phone-1");
  Save(s, {SaveUserRequest(s.uid, velmora::test::SampleUser(s.uid))});
  client().Post("users/lobby", "{}");
  client().Get("/no/such/page");
  // A request is counted just after its answer has gone out, so the last ones may still be on
  // their way into the figures when the client asks: give them a moment.
  const std::vector<std::string> expected = {
      R"(velmora_http_requests_total{path="/tallowmere/users/data/save",status="200"} 1)",
      R"(velmora_http_requests_total{path="/tallowmere/users/lobby",status="401"} 1)",
      R"(velmora_http_requests_total{path="other",status="404"} 1)",
      R"(velmora_http_request_duration_seconds_count{path="/tallowmere/auth/login"} 1)",
  };
  // Kept outside the wait so that the checks below look at the last text fetched and can print it.
  std::string m;
  velmora::test::WaitUntil(
      [&] {
        m = client().Get("/metrics").body;
        for (const auto& e : expected)
          if (m.find(e) == std::string::npos) return false;
        return true;
      },
      2.0);
  for (const auto& e : expected) EXPECT_NE(m.find(e), std::string::npos) << e << "\n" << m;
  EXPECT_NE(m.find("velmora_store_writes_total"), std::string::npos);
}

// Runs each test of the fixture once on SQLite and once on PostgreSQL, with the backend's name in
// the test name.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         velmora::test::BackendName);

}  // namespace

namespace {

// Checks that a server refuses to start without its balance file, on a port in use or with an
// unreadable certificate, and that the error names the cause. One options object is reused, so
// each step first repairs what made the previous one fail.
TEST(GameServerStart, RefusesWhatItCannotServe) {
  velmora::test::TempDir data, emptyAssets;
  GameServerOptions o;
  o.port = 0;
  o.threads = 4;
  o.dataDir = data.str();
  o.assetsDir = emptyAssets.str();
  std::string error;
  EXPECT_FALSE(GameServer(o).Start(&error));
  EXPECT_NE(error.find("balance.json"), std::string::npos) << error;

  o.assetsDir = velmora::test::AssetsDir();
  GameServer first(o);
  ASSERT_TRUE(first.Start(&error)) << error;
  // The first server lives until the end of the test and so keeps holding this port.
  o.port = first.port();
  EXPECT_FALSE(GameServer(o).Start(&error)) << "the port is taken";
  EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;

  // Back to a free port; otherwise the taken one could cause the refusal before the certificate is
  // looked at.
  o.port = 0;
  o.tlsCert = (data.path() / "missing.pem").string();
  o.tlsKey = o.tlsCert;
  EXPECT_FALSE(GameServer(o).Start(&error));
  EXPECT_NE(error.find("certificate"), std::string::npos) << error;
}

}  // namespace
