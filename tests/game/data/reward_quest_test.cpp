/*
 * Tests reward granting, quest reports and save requests with the three managers attached to one
 * root object. The fixture gives the player a known purse of 1000 coins, 50 jewels, 2 crowns and
 * 20 trophies, so an expected balance is that start plus what the test granted. Rewards go in
 * through RewardManager and the result is read back through DataManager. SaveRewards changes
 * balances, while the reward-listing and quest-reward calls tested here leave them as they were.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/data/data_manager.h"
#include "game/data/quest_manager.h"
#include "game/data/reward_manager.h"
#include "game/data/spec/meta_data.h"
#include "tests/support/fixtures.h"

namespace {

class RewardQuestTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    // gtest calls just this override, so the base setup runs only because it is called here,
    // before any object is created.
    WorldTest::SetUp();
    auto* root = engine::GameObject::Create("DontDestroyObject");
    data = root->AddComponent<DataManager>();
    rewards = root->AddComponent<RewardManager>();
    quests = root->AddComponent<QuestManager>();
    UserData user;
    user.coin = 1000;
    user.jewel = 50;
    user.crown = 2;
    user.trophy = 20;
    data->SetUserData(user);
  }
  DataManager* data = nullptr;
  RewardManager* rewards = nullptr;
  QuestManager* quests = nullptr;
};

TEST_F(RewardQuestTest, SaveRewardsAppliesCurrencyEntriesInOrder) {
  rewards->SaveRewards({
      {RewardType::TROPHY, 0, -5, false},
      {RewardType::COIN, 0, 100, false},
      {RewardType::CARD_2, 300, 7, true},  // no card table: skipped
      {RewardType::JEWEL, 0, 3000000000LL, false},
      {RewardType::CHEST, 81001, 1, false},  // skipped
      {RewardType::CROWN, 0, 5, false},
      {RewardType::COIN, 0, -40, false},
  });
  // Starting from 20 trophies, the -5 entry gives 15. Coins go 1000 + 100 - 40 = 1060, so negative
  // entries subtract.
  EXPECT_EQ(data->Trophy(), 15);
  EXPECT_EQ(data->Coin(), 1060);
  // The sum is above the largest 32-bit int, so jewels must stay 64-bit all the way through.
  EXPECT_EQ(data->Jewel(), 3000000050LL);
  // The counter holds the 3,000,000,000 granted without the 50 jewels owned before, and it reaches
  // the record at once, unlike the coins checked below.
  EXPECT_EQ(data->UserData()->accGetJewel, 3000000000LL);
  EXPECT_EQ(data->Crown(), 7);
  EXPECT_EQ(data->UserData()->coin, 1000);  // the caller saves; the record waits for it
}

TEST_F(RewardQuestTest, CrownAndTrophyTakeTheLower32Bits) {
  // 2^32 + 9 keeps 9 in its low 32 bits, so crowns go 2 + 9 = 11. 2^32 - 1 has all low bits set,
  // which reads as -1, so trophies go 20 - 1 = 19.
  rewards->SaveRewards({{RewardType::CROWN, 0, (int64_t{1} << 32) + 9, false},
                        {RewardType::TROPHY, 0, (int64_t{1} << 32) - 1, false}});
  EXPECT_EQ(data->Crown(), 11);
  EXPECT_EQ(data->Trophy(), 19);
}

TEST_F(RewardQuestTest, Classification) {
  // Card types run from 2001 to 2005 inclusive; 2000 and 2006 are the neighbours just outside.
  struct Case {
    int type;
    bool card;
  } cards[] = {{1000, false}, {2000, false}, {2001, true},
               {2003, true},  {2005, true},  {2006, false}};
  for (const Case& c : cards)
    EXPECT_EQ(RewardManager::IsCardReward(static_cast<RewardType>(c.type)), c.card) << c.type;
  // Crown chests are ids 81001 to 81005 inclusive, with both outer neighbours tested.
  struct Chest {
    int id;
    bool crown;
  } chests[] = {{80001, false}, {81000, false}, {81001, true},
                {81005, true},  {81006, false}, {82001, false}};
  for (const Chest& c : chests) EXPECT_EQ(RewardManager::IsCrownChest(c.id), c.crown) << c.id;
}

TEST_F(RewardQuestTest, PackageRewardListsJewelsCoinsThenCards) {
  PackageMetaData row;
  row.coin = 500;
  EXPECT_EQ(RewardManager::GetPackageReward(row),
            (std::vector<RewardData>{{RewardType::COIN, 0, 500, false}}));

  // The row still holds its 500 coins, and jewels come out first although they were set later: the
  // order is fixed, and amounts left unset add no entry.
  row.jewel = 80;
  row.card_4 = 3;
  row.card_4_key = 200051;
  EXPECT_EQ(RewardManager::GetPackageReward(row),
            (std::vector<RewardData>{{RewardType::JEWEL, 0, 80, false},
                                     {RewardType::COIN, 0, 500, false},
                                     {RewardType::CARD_4, 200051, 3, false}}));
  EXPECT_TRUE(RewardManager::GetPackageReward(PackageMetaData{}).empty());
}

TEST_F(RewardQuestTest, CardDrawingAndGrantListsYieldNothing) {
  const std::vector<RewardData> list = {{RewardType::COIN, 0, 100, false}};
  EXPECT_TRUE(rewards->GetRewards(list).empty());
  EXPECT_TRUE(rewards->GetReward(list[0]).empty());
  rewards->GetMailReward(list[0]);
  EXPECT_EQ(data->Coin(), 1000);  // none of them grants
  EXPECT_TRUE(rewards->GetRandomCards(5, 2).empty());
  EXPECT_TRUE(rewards->PickCards(2, 5).empty());
  EXPECT_TRUE(rewards->OpenChest(static_cast<int>(ChestID::RARE)).empty());
  EXPECT_FALSE(rewards->PickGradeCard(3).has_value());
  EXPECT_FALSE(rewards->GetRandomCard(3).has_value());
  EXPECT_EQ(rewards->GetDistribution(2, 10), 1);
  // With no candidates the draw answers NONE; a single candidate below makes the random pick
  // predictable.
  EXPECT_EQ(rewards->PickRandomGrade(), RewardType::NONE);
  rewards->normalCandinates = {RewardType::CARD_3};
  EXPECT_EQ(rewards->PickRandomGrade(), RewardType::CARD_3);
}

TEST_F(RewardQuestTest, TakingAQuestRewardMarksItAndGrantsNothing) {
  QuestMetaData row;
  row.id = 4;
  row.value = 1;
  row.reward_type = RewardType::JEWEL;
  row.reward_count = 50;
  QuestData quest(row);
  // Progress equals the row's value of 1. The jewels stay at 50 rather than rising to 100, so the
  // grant has to be made separately.
  quest.cur = 1;
  rewards->GetRewards(quest, 1);
  EXPECT_TRUE(quest.IsRewarded());
  EXPECT_EQ(data->Jewel(), 50);
}

TEST_F(RewardQuestTest, QuestReportsAskForASaveOnlyWhenTold) {
  // The call without a save goes first, because the warning that stands for a save request would
  // stay in the log once written.
  quests->ReportQuest(QuestID::BATTLE_WIN, 1, false, 0);
  EXPECT_FALSE(log().ContainsWarning("DataManager.SaveData"));
  quests->ReportQuest(QuestID::BATTLE_WIN, 1, true, 0);
  EXPECT_TRUE(log().ContainsWarning("DataManager.SaveData"));
}

TEST_F(RewardQuestTest, ASaveThatCannotBeSentReportsFailure) {
  int calls = 0;
  // Starts as true so that a false at the end can come only from the callback, which must run once
  // and before SaveData returns.
  bool result = true;
  data->SaveData(DataType::All, [&](bool ok) {
    ++calls;
    result = ok;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
}

TEST(DataTypeTest, SelectsFlags) {
  // The first argument is the set of flags and the second the kind looked for; ESSENTIAL and All
  // are sets that contain the kinds tested here.
  EXPECT_TRUE(Selects(DataType::ESSENTIAL, DataType::Time));
  EXPECT_TRUE(Selects(DataType::All, DataType::UnitCard));
  EXPECT_TRUE(Selects(DataType::User | DataType::Time, DataType::Time));
  EXPECT_FALSE(Selects(DataType::User | DataType::Time, DataType::UnitCard));
  EXPECT_FALSE(Selects(DataType::Quest, DataType::User));
}

}  // namespace
