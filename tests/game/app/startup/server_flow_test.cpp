/*
 * Runs the game against a real server in the same process and checks what reaches that server's
 * store. SetUp writes the balance document and starts the server, and StartServer points the
 * game's addresses at it, so both must come before LoadMain. The tests then pump frames until the
 * battle is up and the first save has settled, change data through DataManager and read the result
 * back with Stored(). The server and its folder outlive Application::Reset, which makes a second
 * run or an outage possible within one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "engine/net/http_client.h"
#include "game/app/startup/dont_destroy_object.h"
#include "game/app/string_const.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"
#include "game/data/language_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/online/client/network_manager.h"
#include "game/screens/message_pop.h"
#include "server/game_server.h"
#include "tests/game/app/startup/startup_fixture.h"

namespace {

namespace fs = std::filesystem;
using State = DontDestroyObject::StartUpState;

// The real game server on a free loopback port, with its SQLite file in a folder of its own and
// a first balance document whose starting coins and jewels have fractions.
class ServerFlowTest : public velmora::test::StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    fs::create_directories(assets.path() / "spec");
    std::string doc = velmora::test::ReadFile(velmora::test::DefaultBalancePath());
    ReplaceNumber(doc, "init_coin", "1500.75");
    ReplaceNumber(doc, "init_jewel", "40.5");
    // The temporary stream closes at the end of this statement, so the document is complete on
    // disk before the server starts.
    std::ofstream(assets.path() / "spec" / "balance.json") << doc;
    ASSERT_TRUE(StartServer(0));
  }
  void TearDown() override {
    // The game side goes first: it cancels the calls in flight before the server they talk to
    // stops. The server is still null if SetUp ended before creating it.
    StartUpTest::TearDown();
    if (server) server->Stop();
  }

  // "key": <number> → "key": value, the first time the key appears.
  static void ReplaceNumber(std::string& doc, const std::string& key, const std::string& value) {
    size_t at = doc.find("\"" + key + "\"");
    ASSERT_NE(at, std::string::npos) << key;
    // The old value runs from the colon to the next comma, closing brace or line end, so this
    // suits plain numbers only. For example, "init_coin": 1000, becomes "init_coin": 1500.75, with
    // the comma kept.
    size_t colon = doc.find(':', at), end = doc.find_first_of(",}\n", colon);
    doc.replace(colon + 1, end - colon - 1, " " + value);
  }

  bool StartServer(int port, const std::string& cert = "", const std::string& key = "") {
    server::GameServerOptions o;
    // Port 0 asks the system for a free port, and baseUrl() then tells which one it was. The store
    // folder is the same on each call, so a restarted server finds the earlier accounts and saves.
    o.port = port;
    o.dataDir = store.str();
    o.assetsDir = assets.str();
    o.threads = 4;
    o.accessLog = false;
    o.tlsCert = cert;
    o.tlsKey = key;
    server = std::make_unique<server::GameServer>(o);
    std::string why;
    if (!server->Start(&why)) {
      ADD_FAILURE() << why;
      return false;
    }
    std::string base = server->baseUrl();
    // StringConst keeps the addresses it has read, so the overrides count only after Reload(). The
    // {0} stays in the address as a placeholder.
    engine::Settings::Override("server_dev", base);
    engine::Settings::Override("cdn_dev", base + "dev/tallowmere-spec-{0}.json");
    StringConst::Reload();
    return true;
  }

  // Until no exchange is under way and no save waits for a retry.
  bool UntilSaved() {
    // An empty network is not enough: between a failed save and its retry nothing is in flight,
    // but saveRetryCount is above zero. A missing DataManager counts as not settled.
    return PumpUntil([] {
      DataManager* d = DataManager::Instance();
      return engine::HttpClient::InFlight() == 0 && d && d->saveRetryCount == 0;
    });
  }

  // What the server holds for the signed-in player, asked through the game's own client.
  std::optional<UserServerData> Stored() {
    std::optional<LobbyInfo> lobby;
    bool answered = false;
    NetworkManager::Instance()->LobbyInfo([&](NetworkState, std::optional<LobbyInfo> l) {
      lobby = std::move(l);
      answered = true;
    });
    // A timeout, a failed call and a player without stored data all come back as nullopt, so
    // callers must test the result before reading it.
    if (!PumpUntil([&] { return answered; }) || !lobby || !lobby->UserData) return std::nullopt;
    return lobby->UserData;
  }

  // Declared before the server and therefore destroyed after it: the folders outlast the server
  // that works in them.
  velmora::test::TempDir store, assets;
  std::unique_ptr<server::GameServer> server;
};

TEST_F(ServerFlowTest, ANewPlayersFirstSaveHoldsTheStartingLegionAndWholeCurrencies) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  ASSERT_TRUE(UntilSaved());
  std::optional<UserServerData> saved = Stored();
  ASSERT_TRUE(saved && saved->user && saved->unit_card && saved->time);
  // SetUp wrote 1500.75 coins and 40.5 jewels. The fraction is cut and not rounded, as rounding
  // would give 1501 coins.
  EXPECT_EQ(saved->user->coin, 1500) << "init_coin truncated";
  EXPECT_EQ(saved->user->jewel, 40);
  EXPECT_EQ(saved->user->wave, 1);
  EXPECT_EQ(saved->user->uid, NetworkManager::Instance()->UID());
  size_t rows = 0;
  for (const InitUnitMetaData& row : SpecDataManager::Instance()->InitUnit()) {
    UnitCardData& legion = *saved->unit_card;
    const UnitCardStatData* g = legion.GetUnitStatData(row.unit_id, row.index);
    ASSERT_NE(g, nullptr) << row.unit_id << "/" << row.index;
    EXPECT_EQ(g->posIdx, row.pos_idx);
    EXPECT_EQ(g->star, row.star);
    EXPECT_EQ(g->level, row.level);
    EXPECT_EQ(g->isUse, row.use == 1);
    ++rows;
  }
  // The loop above proves that each starting row was saved; comparing the totals proves that no
  // further unit came with them.
  size_t groups = 0;
  for (const auto& t : saved->unit_card->listOwnUnit) groups += t.list.size();
  EXPECT_EQ(groups, rows) << "the starting legion and nothing else";
}

TEST_F(ServerFlowTest, ASecondRunOnTheSameDataFolderResumesFromTheLobby) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  ASSERT_TRUE(UntilSaved());
  DataManager* data = DataManager::Instance();
  // A new player is on wave 1, so three steps lead to the 4 expected after the restart.
  for (int i = 0; i < 3; ++i) data->AddWave();
  data->AddCoin(777);
  data->UnitCard()->AddUnitCard(20003, 5);
  data->SaveData(DataType::All);
  ASSERT_TRUE(UntilSaved());
  // Copied into locals because the reset below ends the world that data belongs to; the pointer is
  // fetched again afterwards.
  int64_t coins = data->Coin();
  int uid = NetworkManager::Instance()->UID();

  engine::Application::Reset();  // the program ends; the data folder stays
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  data = DataManager::Instance();
  EXPECT_EQ(NetworkManager::Instance()->UID(), uid) << "the same device is the same account";
  EXPECT_EQ(data->Wave(), 4);
  EXPECT_EQ(data->Coin(), coins);
  ASSERT_NE(data->UnitCard()->GetUnitType(20003), nullptr);
  EXPECT_EQ(data->UnitCard()->GetUnitType(20003)->cardCount, 5);
}

TEST_F(ServerFlowTest, ASecondDeviceOnTheAccountGetsTheFirstTheDuplicatedMessageAndARestart) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  ASSERT_TRUE(UntilSaved());
  int uid = NetworkManager::Instance()->UID();

  // The other device: the same account signs in elsewhere (its device id restored there).
  std::optional<engine::HttpResponse> other;
  // This request goes around NetworkManager, so the running game knows nothing of the second
  // sign-in until it next calls the server.
  engine::HttpRequest login;
  login.method = "POST";
  login.url = StringConst::server_DEV() + "auth/login";
  login.headers = {{"Content-Type", "application/json"}};
  login.body = engine::json::ToJson(AuthLoginRequest("", "guest"));
  engine::HttpClient::Send(login, [&](const engine::HttpResponse& r) { other = r; });
  ASSERT_TRUE(PumpUntil([&] { return other.has_value(); }));
  ASSERT_EQ(other->status, 200);

  // The changed coin gives the game something to save, and that save is the call that meets the
  // newer sign-in.
  DataManager::Instance()->AddCoin(1);
  DataManager::Instance()->SaveData(DataType::All);
  ASSERT_TRUE(PumpUntil([] { return ShownMessage() != nullptr; }));
  // Leaves the dialog time for its entrance before the text is read and the button pressed.
  Frames(20);
  EXPECT_EQ(MessageText(), LanguageManager::Instance()->GetDuplicatedDeviceText());
  ShownMessage()->OnClickButton1();
  Frames(2);
  EXPECT_EQ(ActiveScene(), content::kSplashScene) << "restarted from the splash";
  // A null instance shows that the old root went away with the restart, although it lives in the
  // persistent scene and would survive a plain scene load.
  EXPECT_EQ(DontDestroyObject::Instance(), nullptr) << "with fresh managers";
  // The limit is longer than the usual 20 seconds because the splash plays first.
  ASSERT_TRUE(UntilGameScene(30.0));
  EXPECT_EQ(NetworkManager::Instance()->UID(), uid);
}

TEST_F(ServerFlowTest,
       WhileTheServerIsDownTheGamePlaysOnSavesRetryAndTheNextSaveCarriesEverything) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  ASSERT_TRUE(UntilSaved());
  std::mutex m;
  std::vector<double> retries;  // game time of each "trying again" line
  // The sink writes to locals of this test by reference, so it has to be removed before they go
  // out of scope. The mutex covers lines logged from another thread while the pump condition reads
  // the list.
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
    if (line.starts_with("Save failed")) {
      std::lock_guard lock(m);
      retries.push_back(engine::Time::time());
    }
  });
  // Read before the stop, because the server must later return on the very address the game keeps
  // calling.
  int port = server->port();
  server->Stop();
  DataManager* data = DataManager::Instance();
  data->AddCoin(1234);
  double failedAt = engine::Time::time();
  data->SaveData(DataType::All);
  BattleController* battle = InGameManager::Battle();
  double played = engine::Time::time();
  // Five retries: 0.5 + 1.0 + 1.5 + 2.0 s, all before the next wave's own save.
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard lock(m);
    return retries.size() >= 5;
  }));
  // With the sink gone nothing writes to retries any more, so the code below reads it without the
  // lock.
  engine::Log::RemoveSink(sink);
  std::vector<double> waits;
  // The first entry is the delay from the save to its first failure, the others are the gaps
  // between failures: about 0, 0.5, 1.0, 1.5 and 2.0. They add up to 5 seconds, which leaves room
  // for the check that over 4 seconds were played.
  waits.push_back(retries[0] - failedAt);
  for (size_t i = 1; i < 5; ++i) waits.push_back(retries[i] - retries[i - 1]);
  EXPECT_NEAR(waits[0], 0.0, 0.05) << "the first failure answers at once";
  for (size_t i = 1; i < waits.size(); ++i)
    EXPECT_NEAR(waits[i], 0.5 * static_cast<double>(i), 0.05) << i;
  EXPECT_GT(engine::Time::time() - played, 4.0) << "the game kept playing";
  EXPECT_NE(battle->State(), eBattleState::None);

  ASSERT_TRUE(StartServer(port));  // back on the same address, with the same store
  ASSERT_TRUE(UntilSaved()) << "the retries end once the server answers";
  // Hold the battle still, so no coin lands between the next save and reading it back.
  engine::Time::SetTimeScale(0.0f);
  data->AddCoin(5);
  // The callback reports the outcome of this one save, which UntilSaved cannot tell.
  bool done = false, ok = false;
  data->SaveData(DataType::All, [&](bool success) {
    done = true;
    ok = success;
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_TRUE(ok);
  std::optional<UserServerData> saved = Stored();
  // Set back ahead of the next ASSERT, so that a missing save does not end the test with time
  // still frozen.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(saved && saved->user);
  EXPECT_EQ(saved->user->coin, data->Coin()) << "everything since the server went away";
  EXPECT_EQ(saved->user->wave, data->Wave());
}

TEST_F(ServerFlowTest, HttpsIsTrustedWithTheAuthoritySettingAndRefusedWithout) {
  std::string cert, key;
  ASSERT_TRUE(velmora::test::MakeSelfSignedCertificate(store.str(), &cert, &key));
  server->Stop();
  ASSERT_TRUE(StartServer(0, cert, key));
  // Searching backwards from position 0 can match only at the start, so this tests the prefix. It
  // guards against passing over plain HTTP.
  ASSERT_EQ(server->baseUrl().rfind("https://", 0), 0u);
  LoadMain();
  ASSERT_TRUE(PumpUntil([] {
    DontDestroyObject* r = DontDestroyObject::Instance();
    return r && r->startUpState() == State::WaitingForRetry && ShownMessage();
  }));
  EXPECT_TRUE(log().ContainsError("Error: "));
  // A self-signed certificate is its own authority. The setting changes while the game waits at
  // the dialog, so the retry has to pick it up without a restart.
  engine::Settings::Override("http_ca_file", cert);
  ShownMessage()->OnClickButton1();
  EXPECT_TRUE(UntilGameScene());
}

}  // namespace
