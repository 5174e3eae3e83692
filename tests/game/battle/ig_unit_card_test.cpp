/*
 * Drives a unit card through showing, pricing and buying a level, with the card built by hand from
 * bare engine objects. The fixture loads a small balance and a one-group legion, then shows the
 * card for that group, so each test starts at level 4 with a price of 250. Wallet and group live
 * in the shared data manager, so a purchase is checked there as well as on the card.
 */
#include "game/battle/ig_unit_card.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {
namespace {

class IGUnitCardTest : public BattleDataTest {
 protected:
  void SetUp() override {
    BattleDataTest::SetUp();
    ServerSpecData s = SmallSpec();
    s.Common.front().level_1_cost = 100;
    // The price climbs by the gap for each level above the first: at level 4 it is 100 + 3 × 50 =
    // 250.
    s.Common.front().level_up_cost_gap = 50;
    s.Common.front().max_level = 5;
    SetSpec(std::move(s));
    SetLegion({{20002, 1, 2, 4, 3}});
    engine::GameObject* go = engine::GameObject::Create("Card");
    go->AddComponent<engine::RectTransform>();
    card = go->AddComponent<IGUnitCard>();
    card->textLevel =
        engine::GameObject::Create("Level", go->transform())->AddComponent<engine::Text>();
    card->textCost =
        engine::GameObject::Create("Cost", go->transform())->AddComponent<engine::Text>();
    // The price area is the cost text's own object here, so hiding the area hides the text too.
    card->goCost = card->textCost->gameObject();
    for (int i = 0; i < 3; ++i)
      card->listStar.push_back(engine::GameObject::Create("Star", go->transform()));
    UnitCardStatData* group = data->UnitCard()->GetUseUnit().front();
    card->Show(*group);
  }
  UnitCardStatData* Group() { return data->UnitCard()->GetUnitStatData(20002, 1); }
  IGUnitCard* card = nullptr;
};

TEST_F(IGUnitCardTest, ShowsLevelStarsAndPrice) {
  EXPECT_EQ(card->textLevel->text(), "LV. 4");
  EXPECT_EQ(card->GetLevelUpCost(), 250);
  EXPECT_EQ(card->textCost->text(), "250");
  EXPECT_TRUE(card->listStar[0]->activeSelf());
  EXPECT_TRUE(card->listStar[1]->activeSelf());
  EXPECT_FALSE(card->listStar[2]->activeSelf());
}

TEST_F(IGUnitCardTest, CoinsEqualToThePriceShowRedYetBuyTheLevel) {
  struct Case {
    int64_t coins;
    engine::Color colour;
    int levelAfterTap;
  };
  // Colouring asks for more coins than the price while buying accepts an equal amount, so 250
  // coins show the too-dear colour and still buy, leaving 0.
  for (Case c : {Case{251, IGUnitCard::AFFORDABLE, 5}, Case{250, IGUnitCard::TOO_DEAR, 5},
                 Case{249, IGUnitCard::TOO_DEAR, 4}}) {
    // The previous case may have bought level 5, so the level goes back and the refresh brings the
    // price of 250 back with it.
    Group()->level = 4;
    card->RefreshUI();
    // Spending the whole balance first makes the next line set an exact amount.
    data->UseCoin(data->Coin());
    data->AddCoin(c.coins);
    card->textCost->SetColor(IGUnitCard::AFFORDABLE);
    card->CheckLevelUp();
    card->CheckLevelUp();  // and back again only on a change of side
    EXPECT_EQ(card->textCost->color(), c.colour) << c.coins;
    card->LevelUp();
    EXPECT_EQ(Group()->level, c.levelAfterTap) << c.coins;
    EXPECT_EQ(data->Coin(), c.levelAfterTap == 5 ? c.coins - 250 : c.coins) << c.coins;
  }
  // Any other colour is left alone.
  card->textCost->SetColor(engine::Color::FromHex(0x123456));
  card->CheckLevelUp();
  EXPECT_EQ(card->textCost->color(), engine::Color::FromHex(0x123456));
}

TEST_F(IGUnitCardTest, AtTheTopLevelThePriceAreaGoes) {
  data->AddCoin(10000);
  card->LevelUp();
  EXPECT_EQ(Group()->level, 5);
  EXPECT_EQ(card->textCost->text(), IGUnitCard::MAX_LEVEL_TEXT);
  EXPECT_FALSE(card->goCost->activeSelf());
}

TEST_F(IGUnitCardTest, FollowsItsGroupWhenTheLegionGrows) {
  // New unit types move the records the legion holds; the card still finds its group.
  for (int t = 20003; t <= 20010; ++t) data->UnitCard()->AddUnitCard(t, 1);
  data->AddCoin(1000);
  card->LevelUp();
  EXPECT_EQ(Group()->level, 5);
  EXPECT_EQ(card->data(), Group());
}

}  // namespace
}  // namespace battle_test
