/*
 * Checks what the in-game manager grants and offers: shop products, chests, weighted rolls and the
 * reward for time away. A recording screen stands in for the real one and keeps each list it is
 * asked to show, while coins, jewels and cards are read back from the data manager. Random draws
 * are pinned by seeding the engine's generator and time by a replaceable clock, so results can be
 * computed by hand. Most of the tests call the manager directly with its start sequence off; the
 * last fixture builds a field and lets the start run.
 */
#include "game/battle/in_game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/battle/battlefield.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_screen.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {
namespace {

// Writes down what the in-game manager asked of the screens.
class RecordingScreen : public engine::Behaviour, public InGameScreen {
 public:
  std::vector<std::vector<RewardGameData>> rewards;
  std::vector<std::pair<int, int>> timeRewards;
  int inits = 0, shopRefreshes = 0, currencyRefreshes = 0, badgeRefreshes = 0;

  void InitScreen() override { ++inits; }
  void ShowTimeReward(int jewel, int coin) override { timeRewards.push_back({jewel, coin}); }
  void ShowReward(const std::vector<RewardGameData>& list) override { rewards.push_back(list); }
  void RefreshShop() override { ++shopRefreshes; }
  void RefreshCurrencies() override { ++currencyRefreshes; }
  void RefreshLegionBadge() override { ++badgeRefreshes; }

 protected:
  // The manager reaches the screen through this registration, and it has to be withdrawn on
  // destruction so that no later test is sent to a dead screen.
  void Awake() override { RegisterInGameScreen(); }
  void OnDestroy() override { UnregisterInGameScreen(); }
};

ShopMetaData Shop(int product, int currency, int box, int count, int price = 0) {
  ShopMetaData s;
  s.product_type = product;
  s.currency_type = currency;
  s.box_type = box;
  s.currency_count = count;
  s.price = price;
  return s;
}

CardChestMetaData Chest(int box, int appear, int rate, int currency) {
  CardChestMetaData c;
  c.box_type = box;
  c.appear_count = appear;
  c.rate = rate;
  c.currency_type = currency;
  return c;
}

class InGameManagerTest : public BattleDataTest {
 protected:
  void SetUp() override {
    BattleDataTest::SetUp();
    ServerSpecData s = SmallSpec();
    // Product 7 spans three rows of different kinds, 25 jewels, one chest of box 1 and 500 coins,
    // so that both the order of grants and the opening of a chest inside a product can be seen.
    s.Shop = {Shop(1, 2, 0, 20000, 50), Shop(9, 3, 1, 0, 100), Shop(7, 1, 0, 25), Shop(7, 3, 1, 0),
              Shop(7, 2, 0, 500)};
    // Box 1 has rates of 50, 30 and 20, which sum to 100. Box 3 has a single row at rate 0, the
    // edge case for the weighted roll.
    s.Chest = {Chest(1, 5, 50, 4), Chest(1, 8000, 30, 2), Chest(1, 10, 20, 1), Chest(3, 2, 0, 4)};
    CommonMetaData& c = s.Common.front();
    // One step is 60 seconds and pays 100 coins and 1 jewel; 600 seconds caps the reward at 10
    // steps.
    c.time_reward_get_time = 60;
    c.time_reward_get_max_time = 600;
    c.time_reward_get_coin = 100;
    c.time_reward_get_jewel = 1;
    SetSpec(std::move(s));
    engine::GameObject* go = engine::GameObject::Create("InGame");
    manager = go->AddComponent<InGameManager>();
    // With the start sequence on, the manager would ready the scene by itself and add calls to the
    // recorded counts.
    manager->runStartSequence = false;
    // Screen and manager share one object, so destroying the manager's object takes the screen
    // with it.
    screen = go->AddComponent<RecordingScreen>();
    // The clock reads the fixture's own field through this, so TearDown must unset it before the
    // fixture goes away.
    DataManager::SetNowSource([this] { return now; });
  }
  void TearDown() override {
    DataManager::SetNowSource(nullptr);
    BattleDataTest::TearDown();
  }

  // Adds up the counts of unit entries only; coins and jewels in the same list are left out.
  static int CardTotal(const std::vector<RewardGameData>& list) {
    int n = 0;
    for (const RewardGameData& e : list) n += e.type == eCurrencyType::Unit ? e.count : 0;
    return n;
  }

  double now = 70000000000.0;
  InGameManager* manager = nullptr;
  RecordingScreen* screen = nullptr;
};

TEST_F(InGameManagerTest, AChestDrawsItsCardsAndMergesRepeatedTypesInFirstDrawnOrder) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    std::vector<RewardGameData> cards = manager->GetOpenChest(1);
    EXPECT_EQ(CardTotal(cards), 5) << seed;
    std::map<int, int> seen;
    for (const RewardGameData& e : cards) {
      EXPECT_EQ(e.type, eCurrencyType::Unit);
      EXPECT_GE(e.id, 20001);
      EXPECT_LE(e.id, 20010);
      // The post-increment yields 0 only at the first sight of an id, so a second entry for the
      // same type fails here.
      EXPECT_EQ(seen[e.id]++, 0) << "one entry per type";
    }
    // Replaying the draws gives the same types in the same first-drawn order.
    engine::Random::InitState(seed);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
      // The upper bound is exclusive, giving ids 20001 to 20010. The replay matches only while the
      // chest makes exactly one such draw per card and none before them; an extra draw would shift
      // the sequence.
      int t = engine::Random::Range(20001, 20011);
      if (std::find(order.begin(), order.end(), t) == order.end()) order.push_back(t);
    }
    ASSERT_EQ(order.size(), cards.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(cards[i].id, order[i]);
  }
  EXPECT_TRUE(manager->GetOpenChest(99).empty()) << "a box type without rows opens nothing";
  EXPECT_TRUE(log().ContainsError("box type 99"));
}

TEST_F(InGameManagerTest, AShopProductGrantsEveryRowInOrderSavesAndListsIt) {
  // Starting from a balance that is not zero shows that grants add to it: 10 + 25 = 35 jewels and
  // 3 + 500 = 503 coins.
  data->AddJewel(10);
  data->AddCoin(3);
  manager->CheckReward(7);
  ASSERT_EQ(screen->rewards.size(), 1u);
  const std::vector<RewardGameData>& list = screen->rewards[0];
  // The five cards may merge into a single entry, so three is the smallest possible list: jewels,
  // one unit type, coins.
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list.front(), (RewardGameData{eCurrencyType::Jewel, 0, 25}));
  EXPECT_EQ(list.back(), (RewardGameData{eCurrencyType::Coin, 0, 500}));
  EXPECT_EQ(CardTotal(list), 5) << "the chest row opened box 1";
  EXPECT_EQ(data->Jewel(), 35);
  EXPECT_EQ(data->Coin(), 503);
  int owned = 0;
  for (const RewardGameData& e : list) {
    if (e.type != eCurrencyType::Unit) continue;
    // The legion starts without loose cards of these types, so the owned count must equal the
    // granted one.
    EXPECT_EQ(data->UnitCard()->GetUnitCardCount(e.id), e.count);
    owned += e.count;
  }
  EXPECT_EQ(owned, 5);
  EXPECT_EQ(screen->shopRefreshes, 1);
  EXPECT_EQ(screen->currencyRefreshes, 1);
  EXPECT_GE(screen->badgeRefreshes, 1);
  EXPECT_TRUE(log().ContainsWarning("SaveData")) << "every grant is saved";
}

TEST_F(InGameManagerTest, StaticGrantsActOnTheInstanceAndDoNothingWithoutOne) {
  InGameManager::RewardProductShop(1);
  EXPECT_EQ(data->Coin(), 20000);
  InGameManager::SetRewardUserData(
      {{eCurrencyType::Jewel, 0, 4}, {eCurrencyType::Chest, 0, 3}, {eCurrencyType::Coin, 0, 6}});
  EXPECT_EQ(data->Jewel(), 4);
  EXPECT_EQ(data->Coin(), 20006);
  ASSERT_EQ(screen->rewards.size(), 2u);
  EXPECT_EQ(screen->rewards[1].size(), 3u)
      << "the list is shown as granted; the chest entry changes nothing";
  // The screen is gone after this as well, so only the data manager may be read below.
  engine::DestroyImmediate(manager->gameObject());
  InGameManager::RewardProductShop(1);
  InGameManager::OpenRateChest(1);
  EXPECT_EQ(data->Coin(), 20006);
}

TEST_F(InGameManagerTest, AWeightedRollTakesTheFirstRowWhoseRunningSumReachesTheDraw) {
  // The running sums are 50, 80 and 100. A draw of 51 passes the first row and stops at the
  // second, because 80 is the first sum that reaches it.
  std::vector<const CardChestMetaData*> rows = spec->GetChestMetaDataList(1);
  ASSERT_EQ(rows.size(), 3u);
  struct Case {
    int r;
    int winner;  // row index, -1 for none
  };
  for (Case c : {Case{0, 0}, Case{50, 0}, Case{51, 1}, Case{80, 1}, Case{81, 2}, Case{100, 2}}) {
    const CardChestMetaData* won = InGameManager::PickChestRow(rows, c.r);
    ASSERT_NE(won, nullptr) << c.r;
    EXPECT_EQ(won, rows[static_cast<size_t>(c.winner)]) << c.r;
  }
  std::vector<const CardChestMetaData*> zero = spec->GetChestMetaDataList(3);
  EXPECT_EQ(InGameManager::PickChestRow(zero, 0), zero[0])
      << "r = 0 wins the first row even at rate 0";
  // The only sum is 0, which a draw of 1 never reaches, so no row wins.
  EXPECT_EQ(InGameManager::PickChestRow(zero, 1), nullptr);
}

TEST_F(InGameManagerTest, ARollGrantsOneEntryOrAnEmptyListThatIsStillSavedAndShown) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    manager->CheckOpenChestRate(1);
  }
  ASSERT_EQ(screen->rewards.size(), 30u);
  for (const auto& list : screen->rewards) {
    // Box 1 sums to 100, so a draw always finds a winner and the list is never empty.
    ASSERT_EQ(list.size(), 1u);
    const RewardGameData& e = list[0];
    if (e.type == eCurrencyType::Unit) {
      EXPECT_EQ(e.count, 5);
      EXPECT_GE(e.id, 20001);
    } else {
      EXPECT_EQ(e.id, 0);
      // The winner's appear count becomes the amount: 8000 for the coin row, 10 for the jewel row.
      EXPECT_EQ(e.count, e.type == eCurrencyType::Coin ? 8000 : 10);
    }
  }
  // Box 3 sums to 0: only a draw of 0 wins.
  int empty = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    manager->CheckOpenChestRate(3);
    empty += screen->rewards.back().empty();
  }
  // The limit leaves room for up to five seeds that happen to draw 0 and win the row.
  EXPECT_GE(empty, 25);
  EXPECT_EQ(screen->rewards.size(), 60u) << "an empty roll still opens the list";
}

TEST_F(InGameManagerTest, TimeRewardCountsWholeStepsOfAbsenceUpToTheMaximum) {
  struct Case {
    double away;  // seconds since the last readying; NAN: never readied
    int jewel;
    int coin;
    bool offered;
  };
  // 250 seconds hold four whole steps of 60, so 4 jewels and 400 coins; 7200 seconds are cut to
  // 600 and pay 10 steps. 59 seconds, or a stamp 500 seconds in the future, offer nothing.
  for (Case c : {Case{250, 4, 400, true}, Case{60, 1, 100, true}, Case{59, 0, 0, false},
                 Case{7200, 10, 1000, true}, Case{-500, 0, 0, false}, Case{NAN, 0, 0, false}}) {
    screen->timeRewards.clear();
    // A stored time of 0 stands for a clock that was never started; without that special case it
    // would read as a huge absence and pay the maximum.
    data->UserTimeData()->timeRewardT = std::isnan(c.away) ? 0 : static_cast<int64_t>(now - c.away);
    manager->CheckTimeReward();
    ASSERT_EQ(screen->timeRewards.size(), c.offered ? 1u : 0u) << c.away;
    if (c.offered) {
      EXPECT_EQ(screen->timeRewards[0], std::make_pair(c.jewel, c.coin)) << c.away;
    }
  }
  // A balance with a zero step offers nothing instead of dividing by zero.
  ServerSpecData s = SmallSpec();
  s.Common.front().time_reward_get_time = 0;
  SetSpec(s);
  screen->timeRewards.clear();
  data->UserTimeData()->timeRewardT = static_cast<int64_t>(now - 1000);
  manager->CheckTimeReward();
  EXPECT_TRUE(screen->timeRewards.empty());
}

// The game scene's start: the field with its in-game manager starting by itself.
class InGameStartTest : public BattleDataTest {};

TEST_F(InGameStartTest, TheSceneStartsOnceTheDataIsLoadedWithTheTimeRewardFromTheOldClock) {
  double now = 70000000000.0;
  // The clock captures a local by reference, so it has to be unset at the end of this test, before
  // that local dies.
  DataManager::SetNowSource([&] { return now; });
  ServerSpecData s = SmallSpec();
  s.Common.front().time_reward_get_coin = 100;
  s.Common.front().time_reward_get_max_time = 600;
  SetSpec(s);
  SetLegion({{20001, 1, 1, 1, 1}});
  // Cleared before the field is built, so the manager's start finds the data not loaded and has to
  // wait.
  data->isDataLoaded = false;
  // 130 seconds give two whole steps. Had the readying restarted the clock first, the absence
  // would be 0 and no reward would be offered.
  data->UserTimeData()->timeRewardT = static_cast<int64_t>(now - 130);
  auto* screen = engine::GameObject::Create("Screen")->AddComponent<RecordingScreen>();
  BattlefieldOptions o;
  o.poolScale = 0.1f;
  o.hud = false;
  Battlefield field = BuildBattlefield(o);
  Frames(5);
  EXPECT_EQ(screen->inits, 0);
  EXPECT_EQ(field.controller->State(), eBattleState::None) << "nothing before the data is loaded";
  data->isDataLoaded = true;
  Frames(1);
  EXPECT_EQ(screen->inits, 1);
  ASSERT_EQ(screen->timeRewards.size(), 1u);
  EXPECT_EQ(screen->timeRewards[0].second, 200)
      << "two whole minutes, read before the readying restarted the clock";
  EXPECT_EQ(field.controller->State(), eBattleState::Ready);
  EXPECT_EQ(data->UserTimeData()->timeRewardT, static_cast<int64_t>(now));
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  Frames(60);
  EXPECT_EQ(screen->inits, 1) << "the start runs once";
  DataManager::SetNowSource(nullptr);
}

}  // namespace
}  // namespace battle_test
