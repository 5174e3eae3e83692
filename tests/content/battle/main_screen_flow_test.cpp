#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/obfuscated_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/battle_controller.h"
#include "game/battle/ig_unit_card.h"
#include "game/battle/in_game_manager.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_data.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_base.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_reward.h"
#include "game/screens/top_menu.h"
#include "tests/content/battle/game_scene_fixture.h"

namespace {

// The battle with its main screen, clicked through the screen as a player would.
class MainScreenFlowTest : public velmora::test::GameSceneTest {
 protected:
  // The level prices the card shows below.
  void AdjustBalance(ServerSpecData& spec) override {
    spec.Common.front().level_1_cost = 400.0f;
    spec.Common.front().level_up_cost_gap = 250.0f;
    spec.Common.front().max_level = 40.0f;
  }
  // Runs frames until the cards of a wave are up.
  void UntilCardsShown() {
    Begin();
    for (int i = 0; i < 60 * 20 && ui->listIGCard.empty(); ++i) Frame();
    ASSERT_FALSE(ui->listIGCard.empty());
  }
  std::vector<UnitBase*> AlliesOf(int type, int index) const {
    std::vector<UnitBase*> out;
    for (UnitBase* u : controller->listAlly)
      if (static_cast<int>(u->Data()->type) == type && u->Data()->index == index) out.push_back(u);
    return out;
  }
};

TEST_F(MainScreenFlowTest, ALevelUpCardSpendsItsPriceAndTheNextWaveBuildsTheGroupAtTheNewLevel) {
  UntilCardsShown();
  IGUnitCard* card = ui->listIGCard.front()->GetComponent<IGUnitCard>();
  ASSERT_NE(card, nullptr);
  UnitCardStatData* group = card->data();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->posIdx, 1) << "the row runs in grid order";
  int type = group->type, index = group->index;
  ASSERT_EQ(group->level, 1);
  EXPECT_EQ(card->textLevel->text(), "LV. 1");
  int64_t price = card->GetLevelUpCost();
  EXPECT_EQ(price, 400);
  data->AddCoin(5000 - data->Coin());
  int strBefore = AlliesOf(type, index).front()->Data()->Str();

  ClickOn(card->goCost->transform());
  EXPECT_EQ(data->Coin(), 5000 - price);
  EXPECT_EQ(group->level, 2);
  EXPECT_EQ(card->textLevel->text(), "LV. 2");
  EXPECT_EQ(card->textCost->text(), "650");
  for (UnitBase* u : AlliesOf(type, index))
    EXPECT_EQ(u->Data()->level, 2) << "the living units take it at once";
  EXPECT_GT(AlliesOf(type, index).front()->Data()->Str(), strBefore);

  // Too few coins: the price turns red and a tap buys nothing.
  data->UseCoin(data->Coin() - 100);
  Frame();
  EXPECT_EQ(card->textCost->color(), IGUnitCard::TOO_DEAR);
  ClickOn(card->goCost->transform());
  EXPECT_EQ(group->level, 2);
  EXPECT_EQ(data->Coin(), 100);

  // The next wave is built from the record at the new level.
  sim->PlayWaves(1);
  for (int i = 0; i < 600 && controller->listAlly.empty(); ++i) Frame();
  std::vector<UnitBase*> next = AlliesOf(type, index);
  ASSERT_FALSE(next.empty());
  for (UnitBase* u : next) EXPECT_EQ(u->Data()->level, 2);
  // The readying saved the legion with it.
  UnitCardData saved;
  ASSERT_TRUE(saves.LastLegion(saved));
  ASSERT_NE(saved.GetUnitStatData(type, index), nullptr);
  EXPECT_EQ(saved.GetUnitStatData(type, index)->level, 2);
}

class MainScreenButtonsTest : public velmora::test::GameSceneTest {
 protected:
  int CardTotal() const {
    int n = 0;
    for (const UnitCardTypeData& t : data->UnitCard()->listOwnUnit) n += t.cardCount;
    return n;
  }
  // A new run of the game: the stored settings read afresh, a new scene, the screen readied.
  void Restart() {
    sim.reset();
    engine::ObfuscatedStore::ResetDefault();
    engine::Time::SetTimeScale(1.0f);
    BuildScene();
    Begin();
    GameUI::Init();
  }
};

TEST_F(MainScreenButtonsTest, FastPlayTogglesBetweenOneAndOnePointSixAndSurvivesARestart) {
  Begin();
  GameUI::Init();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ui->textFastPlay->text(), "X1");
  ClickOn(Part(ui, "FastPlay"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameUI::FAST_PLAY_SCALE);
  EXPECT_EQ(ui->textFastPlay->text(), "X2");
  Restart();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), GameUI::FAST_PLAY_SCALE);
  EXPECT_EQ(ui->textFastPlay->text(), "X2");
  ClickOn(Part(ui, "FastPlay"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ui->textFastPlay->text(), "X1");
  Restart();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // From the tester's 1.5 one press goes back to 1.
  GameUI::Top()->SetSpeed();
  ClickOn(Part(ui, "FastPlay"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ui->textFastPlay->text(), "X1");
}

TEST_F(MainScreenButtonsTest, TheClearRewardComesOnceAfterEveryTenthWave) {
  Begin();
  std::vector<int> rewarded;
  for (int wave = 1; wave <= 31; ++wave) {
    int before = CardTotal();
    size_t savesBefore = saves.saves.size();
    // What a victory does: the counter moves on, then the banner and the reward bar.
    data->AddWave();
    GameUI::ShowResult(true, nullptr);
    if (CardTotal() != before) {
      EXPECT_EQ(CardTotal() - before, 5) << "product 9 is a chest of five cards";
      EXPECT_EQ(saves.saves.size(), savesBefore + 1) << "the grant was saved";
      rewarded.push_back(wave);
    }
  }
  EXPECT_EQ(rewarded, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(ui->textWaveRewardTarget->text(), "D+40");
  // The list of the last one, titled as the clear reward, closes by itself after 3 s.
  PopupReward* reward = PopupManager::GetPopup<PopupReward>();
  ASSERT_NE(reward, nullptr);
  EXPECT_TRUE(reward->IsShown());
  EXPECT_EQ(reward->textTitle->text(), GameUI::CLEAR_REWARD_TITLE);
  EXPECT_FALSE(reward->listRewardData.empty());
  Frames(60 * 3 + 30);
  EXPECT_FALSE(reward->IsShown());
  // Readying the screen again at wave 31 gives nothing.
  int before = CardTotal();
  GameUI::Init();
  EXPECT_EQ(CardTotal(), before);
}

TEST_F(MainScreenButtonsTest, TheLegionAndShopButtonsOpenTheirPopupsAndShowTheirBadges) {
  Begin();
  GameUI::UpdateLegionNot();
  EXPECT_FALSE(ui->goLegionNoti->activeSelf()) << "a new player has no cards";
  data->UnitCard()->AddUnitCard(20003, 5);
  GameUI::UpdateLegionNot();
  EXPECT_TRUE(ui->goLegionNoti->activeSelf()) << "Knight cards enough for a first group";
  ClickOn(Part(ui, "LegionButton"));
  EXPECT_FALSE(ui->goLegionNoti->activeSelf());
  EXPECT_EQ(PopupManager::TopPopup()->popupType, ePopupType::Legion);
  Frames(1);
  EXPECT_TRUE(ui->goShopNoti->activeSelf()) << "the free offers are there to take";
}

TEST_F(MainScreenButtonsTest, AChestBoughtInTheShopListsItsCardsOverTheShop) {
  Begin();
  // The list was made once already (a tenth wave's clear reward) before the shop opened.
  InGameManager::RewardProductShop(GameUI::CLEAR_REWARD_PRODUCT);
  Settle();
  ClickOn(Part(popups, "PopupAnchor/PopupReward/Window/Confirm"));
  Settle();
  ClickOn(Part(ui, "ShopButton"));
  Settle();
  int64_t jewels = data->Jewel();
  ClickOn(Part(popups, "PopupAnchor/PopupShop/Window/Chest/Buy"));
  Settle();
  EXPECT_EQ(data->Jewel(), jewels - 100);
  EXPECT_EQ(PopupManager::TopPopup()->popupType, ePopupType::Reward);
  // The list's own button is what a tap on it reaches.
  ClickOn(Part(popups, "PopupAnchor/PopupReward/Window/Confirm"));
  Settle();
  EXPECT_FALSE(PopupManager::GetPopup<PopupReward>()->IsShown());
  EXPECT_EQ(PopupManager::TopPopup()->popupType, ePopupType::Shop);
}

}  // namespace
