/*
 * Drives the legion screen by clicks and drags and checks what they do to the player's data, the
 * widgets and the armies of later waves. Tests set cards and coins straight in the player data,
 * open the screen, open a unit to see its groups, and select a group to reach its recruit, star-up
 * or placing controls. The helpers follow that order, since each one clicks a widget that the step
 * before put on show. Refusals are read from the alert notice, and the data is checked to be
 * unchanged after them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/battle_controller.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_data.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/game_ui.h"
#include "game/screens/legion_stat_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/ui_unit_card.h"
#include "game/screens/ui_unit_grid.h"
#include "tests/content/battle/game_scene_fixture.h"

namespace {

// The numbers must match eUnitType, because the count of allies on the field compares them with a
// unit's type cast to int.
constexpr int kGuard = 20001, kArchor = 20002, kSpear = 20004, kKnight = 20003;

// The legion screen opened from the main screen's legion button, on a new player's legion
// (Guard groups 1 and 2 at grid positions 1 and 3, Spear 1 at 2, Archor 1 at 4).
class LegionFlowTest : public velmora::test::GameSceneTest {
 protected:
  // Begins the battle first, so a test that changes the starting legion does so before this call.
  // A failed assertion here leaves only this helper, not the test that called it.
  void Open() {
    Begin();
    ClickOn(Part(ui, "LegionButton"));
    Settle();
    legion = PopupManager::GetPopup<PopupLegion>();
    ASSERT_NE(legion, nullptr);
    ASSERT_TRUE(legion->IsShown());
  }
  UIUnitCard* ListCard(int unit) const {
    for (UIUnitCard* c : legion->listUnitCard)
      if (c->unitID == unit) return c;
    ADD_FAILURE() << "no card for " << unit;
    return nullptr;
  }
  // Slots count from 1 while the list counts from 0, so GroupCard(2) reads entry 1. A unit must be
  // open, since these are the cards of its groups.
  UIUnitCard* GroupCard(int slot) const {
    EXPECT_LT(static_cast<size_t>(slot - 1), legion->listUnitCardDetail.size());
    return legion->listUnitCardDetail[static_cast<size_t>(slot - 1)];
  }
  // Grid positions run from 1 to 9, as posIdx does, so Cell(5) reads entry 4.
  UIUnitGrid* Cell(int pos) const { return legion->listUnitGrid[static_cast<size_t>(pos - 1)]; }
  // The click lands where the card is drawn, so the unit list must be on show. Placing a group or
  // pressing Back returns to it.
  void OpenUnit(int unit) {
    ClickOn(ListCard(unit)->transform());
    Settle();
  }
  void SelectGroup(int slot) {
    ClickOn(GroupCard(slot)->transform());
    Settle();
  }
  // Adds an entry for a unit the player does not own yet, then overwrites the count, so the result
  // does not depend on the cards held before.
  void SetCards(int unit, int count) {
    UnitCardData* l = data->UnitCard();
    if (!l->GetUnitType(unit)) l->AddUnitCard(unit, 0);
    l->GetUnitType(unit)->cardCount = count;
  }
  // Spends the whole balance before adding, so the player ends with exactly this amount: going
  // from 5000 to 4999 uses 5000 and then adds 4999.
  void SetCoins(int64_t coins) {
    data->UseCoin(data->Coin());
    data->AddCoin(coins);
  }
  UnitCardStatData* Group(int unit, int index) const {
    return data->UnitCard()->GetUnitStatData(unit, index);
  }
  // A missing or hidden notice reads as an empty string, so comparing with "" checks that nothing
  // is being shown.
  std::string Notice() const {
    AlertNotice* n = AlertNotice::Instance();
    return n && n->gameObject()->activeSelf() ? n->textMsg->text() : std::string();
  }
  // The next wave's allies of one group.
  int UnitsOnNextWave(int unit, int index) {
    // The wave is played first so that edits to the legion can take effect, and then at most 600
    // frames pass until allies appear. The cap keeps the loop from hanging if none come. Each call
    // moves the battle on, so two calls count in different waves.
    sim->PlayWaves(1);
    for (int i = 0; i < 600 && controller->listAlly.empty(); ++i) Frame();
    return static_cast<int>(
        std::count_if(controller->listAlly.begin(), controller->listAlly.end(), [&](UnitBase* u) {
          return static_cast<int>(u->Data()->type) == unit && u->Data()->index == index;
        }));
  }

  PopupLegion* legion = nullptr;
};

TEST_F(LegionFlowTest, OpeningShowsTheGridTheOwnedUnitsAndTheLockedOnes) {
  Open();
  ASSERT_EQ(legion->listUnitGrid.size(), 9u);
  for (int pos : {1, 2, 3, 4}) EXPECT_FALSE(Cell(pos)->IsEmpty()) << pos;
  for (int pos : {5, 6, 7, 8, 9}) EXPECT_TRUE(Cell(pos)->IsEmpty()) << pos;
  EXPECT_EQ(Cell(1)->listRtUIUnit.size(), 4u) << "a star-1 Guard group has four figures";
  ASSERT_EQ(legion->listUnitCard.size(), 10u);
  EXPECT_EQ(ListCard(kGuard)->type, eUIUnitCardType::Default);
  EXPECT_EQ(ListCard(kKnight)->type, eUIUnitCardType::Lock);
  EXPECT_TRUE(legion->textUID->text().starts_with("UID : "));
  EXPECT_TRUE(legion->goPanelUnit->activeSelf());
  EXPECT_FALSE(legion->goPanelUnitDetail->activeSelf());
  // Closing without a change says nothing; Escape closes the top popup.
  PressBack();
  Settle();
  EXPECT_FALSE(legion->IsShown());
  EXPECT_EQ(Notice(), "");
}

TEST_F(LegionFlowTest, RecruitingWithExactlyTheNeededCardsLeavesNoneAndRefusalsChangeNothing) {
  // The number of cards comes from the balance, while the price of 5000 coins is written out in
  // this test and has to follow the balance by hand.
  const int need = SpecDataManager::Instance()->GetUnitNeedCardCount(kSpear, 1);
  ASSERT_GT(need, 1);
  SetCards(kSpear, need - 1);
  SetCoins(5000);
  Open();
  EXPECT_FALSE(ListCard(kSpear)->goNoti->activeSelf());
  OpenUnit(kSpear);
  ASSERT_EQ(legion->listUnitCardDetail.size(), 3u);
  EXPECT_EQ(GroupCard(1)->type, eUIUnitCardType::Detail);
  EXPECT_EQ(GroupCard(2)->type, eUIUnitCardType::Recruit);
  EXPECT_EQ(GroupCard(3)->type, eUIUnitCardType::Empty);
  EXPECT_EQ(GroupCard(2)->textCardCount->text(), fmt::format("{}/{}", need - 1, need));
  SelectGroup(2);
  ASSERT_TRUE(legion->statUI->goRecruitButton->activeSelf());
  EXPECT_FALSE(legion->statUI->goGradeButton->activeSelf());
  EXPECT_EQ(legion->statUI->textRecruitCost->text(), "5K");
  EXPECT_NEAR(legion->rtStatInfo->anchoredPosition().x, 0.0f, 0.5f) << "the panel slid in";
  EXPECT_NEAR(legion->rtGrid->anchoredPosition().x, PopupLegion::GRID_OPEN_X, 0.5f);

  // Each refusal isolates one condition: first one card short with enough coins, then enough cards
  // with 4999 of 5000 coins.
  ClickOn(legion->statUI->goRecruitButton->transform());
  EXPECT_EQ(Notice(), LegionStatUI::NOT_ENOUGH_CARDS);
  EXPECT_EQ(data->UnitCard()->GetUnitType(kSpear)->list.size(), 1u);
  // The data changes behind the open screen, so the next click also shows that the button checks
  // the current numbers and not those it was drawn with.
  SetCards(kSpear, need);
  SetCoins(4999);
  ClickOn(legion->statUI->goRecruitButton->transform());
  EXPECT_EQ(Notice(), LegionStatUI::NOT_ENOUGH_COINS);
  EXPECT_EQ(data->UnitCard()->GetUnitCardCount(kSpear), need);

  SetCoins(5000);
  ClickOn(legion->statUI->goRecruitButton->transform());
  ASSERT_NE(Group(kSpear, 2), nullptr);
  EXPECT_EQ(data->UnitCard()->GetUnitCardCount(kSpear), 0);
  EXPECT_EQ(data->Coin(), 0);
  EXPECT_EQ(Group(kSpear, 2)->star, 1);
  EXPECT_FALSE(Group(kSpear, 2)->isUse) << "a new group waits off the grid";
  EXPECT_EQ(GroupCard(2)->type, eUIUnitCardType::Detail);
  EXPECT_EQ(GroupCard(3)->type, eUIUnitCardType::Recruit);
  Settle();
  // Recruiting sends the panel back out by its own width, so a group has to be selected again
  // before anything else is done with it.
  EXPECT_NEAR(legion->rtStatInfo->anchoredPosition().x, PopupLegion::LEGION_DETAIL_WIDTH, 0.5f);
}

TEST_F(LegionFlowTest, AStarUpPaysCardsAndCoinsAndKeepsTheGroupOpen) {
  // Exactly the price of star 2, so both balances must come out at 0 and any overcharge or
  // undercharge shows.
  SetCards(kGuard, 10);
  SetCoins(8000);
  Open();
  EXPECT_TRUE(ListCard(kGuard)->goNoti->activeSelf());
  OpenUnit(kGuard);
  SelectGroup(1);
  ASSERT_TRUE(legion->statUI->goGradeButton->activeSelf());
  EXPECT_EQ(legion->statUI->textGradeCost->text(), "8K");
  EXPECT_EQ(legion->statUI->textLegionCount->text(), "4");
  EXPECT_TRUE(GroupCard(1)->goFocus->activeSelf());
  ClickOn(legion->statUI->goGradeButton->transform());
  EXPECT_EQ(Group(kGuard, 1)->star, 2);
  EXPECT_EQ(data->UnitCard()->GetUnitCardCount(kGuard), 0);
  EXPECT_EQ(data->Coin(), 0);
  EXPECT_EQ(legion->statUI->star, 2) << "the panel shows the raised group";
  EXPECT_TRUE(legion->goPanelUnitDetail->activeSelf());
  EXPECT_TRUE(GroupCard(1)->goFocus->activeSelf());
  EXPECT_TRUE(GroupCard(1)->listStar[1]->activeSelf());
  // The label has moved on to the next step: none of the 15 cards for star 3.
  EXPECT_EQ(GroupCard(1)->textCardCount->text(), "0/15");
  // Without the cards for star 3 the button refuses.
  ClickOn(legion->statUI->goGradeButton->transform());
  EXPECT_EQ(Notice(), LegionStatUI::NOT_ENOUGH_CARDS);
  EXPECT_EQ(Group(kGuard, 1)->star, 2);
}

TEST_F(LegionFlowTest, PlacingMovingAndRemovingGroupsReachTheNextWave) {
  SetCards(kSpear, 10);
  SetCoins(5000);
  Open();
  OpenUnit(kSpear);
  SelectGroup(2);
  ClickOn(legion->statUI->goRecruitButton->transform());
  // Place the new group on an empty cell.
  SelectGroup(2);
  // The group was selected a second time because recruiting closed its panel, and the cells offer
  // placing only for a selected group.
  EXPECT_TRUE(Cell(5)->goEquipButton->activeSelf());
  EXPECT_TRUE(Cell(2)->goEquipButton->activeSelf()) << "another group's cell offers placing too";
  ClickOn(Cell(5)->goEquipButton->transform());
  EXPECT_TRUE(Group(kSpear, 2)->isUse);
  EXPECT_EQ(Group(kSpear, 2)->posIdx, 5);
  EXPECT_FALSE(Cell(5)->IsEmpty());
  EXPECT_TRUE(legion->goPanelUnit->activeSelf()) << "placing returns to the unit list";
  EXPECT_TRUE(legion->isChange);

  // Swapping two groups takes two placings: Guard 1 onto the Spear's cell, then the Spear back.
  OpenUnit(kGuard);
  SelectGroup(1);
  // Moving Guard 1 from cell 1 to the occupied cell 2 pushes Spear 1 off the grid and leaves cell
  // 1 free, which is where the Spear goes next.
  ClickOn(Cell(2)->goEquipButton->transform());
  EXPECT_EQ(Group(kGuard, 1)->posIdx, 2);
  EXPECT_FALSE(Group(kSpear, 1)->isUse) << "the group standing there left the grid";
  EXPECT_TRUE(Cell(1)->IsEmpty());
  OpenUnit(kSpear);
  SelectGroup(1);
  ClickOn(Cell(1)->goEquipButton->transform());
  EXPECT_TRUE(Group(kSpear, 1)->isUse);
  EXPECT_EQ(Group(kSpear, 1)->posIdx, 1);

  // Remove one: a tap on its cell offers removing.
  ClickOn(Cell(4)->transform());
  ASSERT_TRUE(Cell(4)->goDisarmButton->activeSelf());
  ClickOn(Cell(4)->goDisarmButton->transform());
  EXPECT_FALSE(Group(kArchor, 1)->isUse);
  // Four groups at the start, plus the recruited Spear 2, minus Archor 1.
  EXPECT_EQ(data->UnitCard()->GetUseUnit().size(), 4u);

  ClickOn(Part(legion, "Window/CloseButton"));
  EXPECT_EQ(Notice(), PopupLegion::CHANGED_NOTICE);
  Settle();
  // A star-1 Spear group fields four units, and the group taken off the grid fields none.
  EXPECT_EQ(UnitsOnNextWave(kSpear, 2), 4);
  EXPECT_EQ(UnitsOnNextWave(kArchor, 1), 0);
  EXPECT_EQ(ui->listIGCard.size(), 4u);
}

TEST_F(LegionFlowTest, TheLastGroupCannotBeRemoved) {
  // Clears the grid down to Guard 1 in the data before the screen opens, so the cells are drawn
  // with a single group left.
  for (UnitCardStatData* g : data->UnitCard()->GetUseUnit())
    if (g->posIdx != 1) g->isUse = false;
  Open();
  ClickOn(Cell(1)->transform());
  ClickOn(Cell(1)->goDisarmButton->transform());
  EXPECT_EQ(Notice(), UIUnitGrid::LAST_GROUP_NOTICE);
  EXPECT_TRUE(Group(kGuard, 1)->isUse);
  EXPECT_FALSE(Cell(1)->IsEmpty());
  EXPECT_TRUE(legion->isChange) << "even a refused removal counts as a change";
}

TEST_F(LegionFlowTest, DraggingAGroupCardOntoACellPlacesIt) {
  Open();
  OpenUnit(kGuard);
  // Guard 2 starts on cell 3, so that cell must be empty once the drop on cell 8 has moved it.
  Drag(GroupCard(2)->transform(), Cell(8)->transform());
  EXPECT_EQ(Group(kGuard, 2)->posIdx, 8);
  EXPECT_TRUE(Group(kGuard, 2)->isUse);
  EXPECT_TRUE(Cell(3)->IsEmpty());
  EXPECT_FALSE(legion->imageDrag->gameObject()->activeSelf());
  // A drag that ends off the grid changes nothing.
  OpenUnit(kGuard);
  // The account number label serves as a drop point outside the grid.
  Drag(GroupCard(1)->transform(), Part(legion, "Window/UID"));
  EXPECT_EQ(Group(kGuard, 1)->posIdx, 1);
  EXPECT_FALSE(legion->imageDrag->gameObject()->activeSelf());
}

TEST_F(LegionFlowTest, OpeningAndClosingLeavesThePooledCardsInThePool) {
  Begin();
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  Pool* cards = pools->FindPool("UI_UNIT_CARD");
  ASSERT_NE(cards, nullptr);
  // Repeats the round so that a card kept back in any of them shows as an idle count below the
  // pool's size.
  for (int i = 0; i < 4; ++i) {
    Open();
    OpenUnit(kGuard);
    // One unit is left through the Back button and the other by Escape with its groups still open,
    // so both ways out must return their cards.
    ClickOn(Part(legion, "Window/Lists/PanelUnitDetail/Back"));
    OpenUnit(kArchor);
    PressBack();
    Settle();
    EXPECT_EQ(cards->IdleCount(), cards->poolSize) << i;
  }
  EXPECT_EQ(cards->poolSize, 16) << "nothing was made beyond the pool's start";
}

}  // namespace
