/*
 * Checks how DataManager takes over a player's records, sends them to the game server and handles
 * the answers. A client that registers itself on construction captures each save instead of
 * sending it. A typical test loads a lobby, clears the save this caused, calls SaveData and then
 * answers the captured callback by hand. Retry tests run frames and compare the game times of the
 * saves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "game/app/ostrel_utils.h"
#include "game/app/preference.h"
#include "game/data/data_manager.h"
#include "game/data/language.h"
#include "game/data/language_manager.h"
#include "game/data/player_data_client.h"
#include "game/data/spec/balance_validator.h"
#include "game/data/spec_data_manager.h"
#include "game/online/response_records.h"
#include "tests/support/fixtures.h"

namespace {

// Stands in for the game-server client: writes down each save and lets the test answer it.
class FakeClient : public PlayerDataClient {
 public:
  struct Save {
    std::vector<SaveEntry> entries;
    double at;  // game time
    std::function<void(NetworkState, int)> answer;
  };
  // The fixture holds the client as a member, so it is registered before SetUp runs. After Leave,
  // the destructor unregisters a second time.
  FakeClient() { RegisterClient(); }
  ~FakeClient() { UnregisterClient(); }
  void Leave() { UnregisterClient(); }
  int UID() const override { return 42; }
  void SaveDataAll(std::vector<SaveEntry> list,
                   std::function<void(NetworkState, int)> onResult) override {
    saves.push_back({std::move(list), engine::Time::time(), std::move(onResult)});
  }
  std::vector<std::string> Categories(size_t i) const {
    std::vector<std::string> out;
    for (const auto& e : saves.at(i).entries) out.push_back(e.category);
    return out;
  }
  std::vector<Save> saves;
};

class PersistenceTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::GameObject* root = engine::GameObject::Create("DontDestroyObject");
    spec = root->AddComponent<SpecDataManager>();
    BalanceReport report = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
    ASSERT_TRUE(report.ok());
    // The fractions tell truncation from rounding: 1500.9 must become 1500 coins, not 1501. They
    // have to be set before the data is moved into the spec manager.
    report.data.Common.front().init_coin = 1500.9f;
    report.data.Common.front().init_jewel = 30.5f;
    spec->SetServerSpecData(std::move(report.data));
    data = root->AddComponent<DataManager>();
    // The event is static and the lambda holds this, so TearDown must remove the listener;
    // otherwise it would outlive the fixture it counts into.
    duplicated = DataManager::DuplicatedDevice.AddListener([this] { ++duplicatedShown; });
  }
  void TearDown() override {
    DataManager::DuplicatedDevice.RemoveListener(duplicated);
    WorldTest::TearDown();
  }
  template <class T>
  T EntryData(size_t save, size_t entry) {
    T out;
    // EXPECT, because a fatal assertion can't stand in a function that returns a value. A wrong
    // index throws from at().
    EXPECT_TRUE(engine::json::FromValue(client.saves.at(save).entries.at(entry).data, out).ok());
    return out;
  }

  FakeClient client;
  SpecDataManager* spec = nullptr;
  DataManager* data = nullptr;
  int duplicated = 0;
  int duplicatedShown = 0;
};

TEST_F(PersistenceTest, ALobbyWithoutAUserMakesANewPlayerAndSavesItAtOnce) {
  for (bool emptyContainer : {false, true}) {
    SCOPED_TRACE(emptyContainer);
    client.saves.clear();
    // The second pass reuses the manager; without this reset IsDataLoaded could be true before
    // SetServerData did anything.
    data->isDataLoaded = false;
    LobbyInfo lobby;
    if (emptyContainer) lobby.UserData = UserServerData{};  // present, but no user record
    data->SetServerData(lobby);
    EXPECT_TRUE(data->IsDataLoaded());
    ASSERT_NE(data->UserData(), nullptr);
    EXPECT_EQ(data->Coin(), 1500) << "init_coin truncated";
    EXPECT_EQ(data->Jewel(), 30);
    EXPECT_EQ(data->Wave(), 1);
    EXPECT_EQ(data->UserData()->uid, 42);
    EXPECT_EQ(data->UserData()->lv, 1);
    EXPECT_EQ(data->UserData()->lan, LanguageName(LanguageManager::GetRecommand()));
    EXPECT_EQ(data->UserData()->ct, "2026-01-01T00:00:00Z");

    // The legion, row for row.
    size_t groups = 0;
    for (const InitUnitMetaData& row : spec->InitUnit()) {
      const UnitCardStatData* g = data->UnitCard()->GetUnitStatData(row.unit_id, row.index);
      ASSERT_NE(g, nullptr) << row.unit_id;
      EXPECT_EQ(g->posIdx, row.pos_idx);
      EXPECT_EQ(g->level, row.level);
      EXPECT_EQ(g->star, row.star);
      EXPECT_EQ(g->isUse, row.use == 1);
      ++groups;
    }
    // The loop above finds a group for each balance row; equal totals also rule out extra groups.
    size_t held = 0;
    for (const auto& t : data->UnitCard()->listOwnUnit) {
      EXPECT_EQ(t.cardCount, 0);
      held += t.list.size();
    }
    EXPECT_EQ(held, groups);

    ASSERT_EQ(client.saves.size(), 1u) << "one save of all three records";
    EXPECT_EQ(client.Categories(0), (std::vector<std::string>{"user", "unit_card", "time"}));
    UserData sent = EntryData<UserData>(0, 0);
    EXPECT_EQ(sent.coin, 1500);
    EXPECT_EQ(sent.ver, Ostrel::Utils::GetVersionAsNumber());
    EXPECT_EQ(client.saves[0].entries[0].uid, 42);
  }
}

// The same manager takes three users in turn without a reset of isDataLoaded, so each load must
// replace the records before it. Null and empty text both count as a missing language.
TEST_F(PersistenceTest, TakingOverSavedRecordsFillsOnlyTheMissingLanguage) {
  struct Case {
    engine::NullableString lan;
    std::string expected;
  };
  const std::string recommended = LanguageName(LanguageManager::GetRecommand());
  for (const Case& c : {Case{"", recommended}, Case{nullptr, recommended}, Case{"JP", "JP"}}) {
    UserData user;
    user.coin = 9'000'000'000;
    user.jewel = 7;
    user.wave = 31;
    user.crown = 2;
    user.trophy = 5;
    user.lan = c.lan;
    LobbyInfo lobby;
    lobby.UserData = UserServerData{};
    lobby.UserData->user = user;
    lobby.UserData->cards = std::vector<CardData>(3);  // not used
    data->SetServerData(lobby);
    EXPECT_EQ(data->UserData()->lan.str(), c.expected);
    EXPECT_EQ(data->Coin(), 9'000'000'000);
    EXPECT_EQ(data->Wave(), 31);
    EXPECT_EQ(data->Trophy(), 5);
    EXPECT_TRUE(data->UnitCard()->listOwnUnit.empty()) << "a missing legion is an empty one";
    EXPECT_NE(data->UserTimeData(), nullptr);
  }
  EXPECT_TRUE(client.saves.empty()) << "taking over sends nothing";
}

// The order stays user, unit_card, time however the flags are combined, so Time | User still puts
// user first. Quest, Card and Upgrade add no entry, yet the client still receives a save with an
// empty list: Categories(i) would throw if it were skipped.
TEST_F(PersistenceTest, TheFlagsChooseTheEntriesInTheirFixedOrder) {
  data->SetServerData(LobbyInfo{});
  data->AddCoin(5);
  // Drops the saves made so far, so that save i belongs to case i.
  client.saves.clear();
  using T = DataType;
  struct Case {
    DataType type;
    std::vector<std::string> categories;
  };
  const Case cases[] = {
      {T::User, {"user"}},
      {T::UnitCard, {"unit_card"}},
      {T::Time, {"time"}},
      {T::Quest, {}},
      {T::Card, {}},
      {T::Upgrade, {}},
      {T::Time | T::User, {"user", "time"}},
      {T::UnitCard | T::Time | T::Quest, {"unit_card", "time"}},
      {T::All, {"user", "unit_card", "time"}},
      {T::ESSENTIAL, {"user", "unit_card", "time"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    data->SaveData(cases[i].type);
    EXPECT_EQ(client.Categories(i), cases[i].categories) << static_cast<int>(cases[i].type);
  }
  EXPECT_EQ(EntryData<UserData>(0, 0).coin, 1505) << "the live coins go with the user entry";
}

// One request and ten retries make eleven saves. The first failure sets the count to 1 and waits
// 0.5 s, the tenth waits 5 s, 27.5 s in all. The eleventh raises the count to 11 and only then
// reports false to the caller.
TEST_F(PersistenceTest, FailedSavesRetryWithGrowingWaitsAndThenGiveUp) {
  data->SetServerData(LobbyInfo{});
  client.saves.clear();
  std::vector<bool> outcome;
  data->SaveData(DataType::User, [&](bool ok) { outcome.push_back(ok); });
  // Each failure is answered at once; the next try comes saveRetryCount × 0.5 s later.
  std::vector<double> waits;
  // Both limits stop a manager that doesn't give up: a twelfth save would leave eleven waits and
  // fail the size check below.
  while (client.saves.size() <= 11 && engine::Time::time() < 60.0) {
    size_t n = client.saves.size();
    // Copied first, since a save pushed during the call could reallocate the vector and destroy
    // the function while it runs.
    auto answer = client.saves.back().answer;
    answer(NetworkState::ERROR, 500);
    if (!outcome.empty()) break;
    ASSERT_TRUE(RunUntil([&] { return client.saves.size() > n; }, 60 * 10));
    waits.push_back(client.saves.back().at - client.saves[n - 1].at);
  }
  ASSERT_EQ(waits.size(), 10u);
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], 0.5 * (i + 1), 0.02) << i;
  EXPECT_EQ(outcome, std::vector<bool>{false}) << "false after the tenth retry failed";
  EXPECT_EQ(data->saveRetryCount, 11);

  // Still failing: the next save gives up at its first failure.
  data->SaveData(DataType::User, [&](bool ok) { outcome.push_back(ok); });
  // The count belongs to the manager, not to one save, so it still stands at 11 here.
  client.saves.back().answer(NetworkState::ERROR, 0);
  Frames(60 * 6);
  EXPECT_EQ(outcome, (std::vector<bool>{false, false}));
  EXPECT_EQ(client.saves.size(), 12u);

  // A success resets the count: the next failure waits half a second again.
  data->SaveData(DataType::User, [&](bool ok) { outcome.push_back(ok); });
  client.saves.back().answer(NetworkState::NORMAL, 200);
  EXPECT_EQ(data->saveRetryCount, 0);
  EXPECT_EQ(outcome.back(), true);
  // The completion callback is optional. A retry must repeat the flags of its save, hence time
  // alone at the end.
  data->SaveData(DataType::Time);
  double failedAt = engine::Time::time();
  client.saves.back().answer(NetworkState::ERROR, 0);
  size_t n = client.saves.size();
  ASSERT_TRUE(RunUntil([&] { return client.saves.size() > n; }, 120));
  EXPECT_NEAR(client.saves.back().at - failedAt, 0.5, 0.02);
  EXPECT_EQ(client.Categories(client.saves.size() - 1), std::vector<std::string>{"time"});
}

// A retry builds its entries again when it is sent. The first try held wave 1 and 1500 coins; the
// second must hold wave 2 and 1500 + 250 = 1750.
TEST_F(PersistenceTest, ARetryCarriesTheDataOfItsOwnMoment) {
  data->SetServerData(LobbyInfo{});
  client.saves.clear();
  data->SaveData(DataType::User);
  client.saves.back().answer(NetworkState::ERROR, 0);
  data->AddWave();
  data->AddCoin(250);
  ASSERT_TRUE(RunUntil([&] { return client.saves.size() == 2; }, 60));
  UserData sent = EntryData<UserData>(1, 0);
  EXPECT_EQ(sent.wave, 2);
  EXPECT_EQ(sent.coin, 1750);
}

// A caller can't rely on its completion here, because neither answer calls back. DUPLICATED is
// dropped, while code 70000 logs an error and raises DuplicatedDevice on the first of its two
// arrivals.
TEST_F(PersistenceTest, DuplicatesAreSilentAndTheDuplicatedDeviceCodeTellsThePlayerOnce) {
  data->SetServerData(LobbyInfo{});
  client.saves.clear();
  int calls = 0;
  data->SaveData(DataType::All, [&](bool) { ++calls; });
  client.saves.back().answer(NetworkState::DUPLICATED, 0);
  data->SaveData(DataType::All, [&](bool) { ++calls; });
  client.saves.back().answer(NetworkState::NORMAL, 70000);
  data->SaveData(DataType::All, [&](bool) { ++calls; });
  client.saves.back().answer(NetworkState::NORMAL, 70000);
  Frames(120);
  EXPECT_EQ(calls, 0) << "no completion for a duplicate nor for the duplicated device";
  EXPECT_EQ(duplicatedShown, 1);
  EXPECT_EQ(client.saves.size(), 3u) << "nothing retried";
  EXPECT_TRUE(log().ContainsError("another device"));

  // Saving still works after the notice. One success gives 10, a failure would give 100 and a
  // repeated call 20.
  data->SaveData(DataType::User, [&](bool ok) { calls += ok ? 10 : 100; });
  client.saves.back().answer(NetworkState::NORMAL, 1001);  // any other code counts as stored
  EXPECT_EQ(calls, 10);
}

// With no client registered, SaveData calls back before it returns: the check follows without a
// frame in between. The client leaves after the load, which takes the uid from it.
TEST_F(PersistenceTest, WithoutAClientASaveFailsAtOnceAndKeepsTheData) {
  data->SetServerData(LobbyInfo{});
  client.Leave();
  data->AddCoin(1);
  std::vector<bool> outcome;
  data->SaveData(DataType::All, [&](bool ok) { outcome.push_back(ok); });
  EXPECT_EQ(outcome, std::vector<bool>{false});
  Frames(60);
  EXPECT_EQ(outcome.size(), 1u) << "nothing to retry against";
  EXPECT_EQ(data->Coin(), 1501);
}

// While nothing is stored the result is a default record. The second call must read the preference
// again rather than repeat its first result.
TEST_F(PersistenceTest, TheDeviceCopyOfTheTimeRecordIsReadWhenAsked) {
  EXPECT_EQ(engine::json::ToJson(data->LoadUserTimeData()), engine::json::ToJson(TimeData{}));
  TimeData t;
  t.timeRewardT = 12345.5;
  t.partyBuyC = 3;
  Preference::SavePreference(Pref::DATA_TIME, engine::json::ToJson(t));
  EXPECT_EQ(engine::json::ToJson(data->LoadUserTimeData()), engine::json::ToJson(t));
}

}  // namespace
