/*
 * Checks the legion card's price curve and its upgrade button on a running battlefield. The card
 * finds its unit group by index; a paid upgrade takes the coins, raises both the group's level and
 * the user's stored level, and redraws the texts.
 */
#include "game/screens/legion_card.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/unit_data.h"
#include "game/battle/unit_group.h"
#include "game/data/data_manager.h"
#include "tests/game/battle/battlefield_fixture.h"

namespace battle_test {
namespace {

class LegionCardTest : public BattlefieldTest {};

TEST_F(LegionCardTest, CostGrowsWithTheLevelAndAnUpgradeRaisesTheGroup) {
  struct Case {
    int level;
    int64_t cost;
  };
  // Levels below ten follow 150 per level, so 9 costs 1350; the price then falls to 1000 at level
  // 10, and level 11 adds 150 to that.
  for (Case c : {Case{1, 150}, Case{9, 1350}, Case{10, 1000}, Case{11, 1150}})
    EXPECT_EQ(LegionCard::Cost(c.level), c.cost) << c.level;

  Ally({Group(eUnitType::Guard, 2, {}, 1, 1, 3)});
  engine::GameObject* go = engine::GameObject::Create("LegionCard");
  auto* card = go->AddComponent<LegionCard>();
  // Matches the index given to the group above; both the group and the stored user level are
  // looked up by it.
  card->index = 3;
  card->textCost =
      engine::GameObject::Create("Cost", go->transform())->AddComponent<engine::Text>();
  card->textLevel =
      engine::GameObject::Create("Level", go->transform())->AddComponent<engine::Text>();
  Frames(2);  // it waits for the battle to leave its first state
  Play();
  Frames(2);
  EXPECT_EQ(card->textLevel->text(), "LV.1");
  EXPECT_EQ(card->textCost->text(), "150");
  int userLevel = gameData->User().GetUnitLevel(3);

  // One coin short of the price of 150; the single coin added later makes it exact, and that must
  // be enough.
  data->AddCoin(149);
  card->OnClickUpgrade();
  EXPECT_EQ(data->Coin(), 149) << "too few coins: nothing";
  data->AddCoin(1);
  card->OnClickUpgrade();
  EXPECT_EQ(data->Coin(), 0);
  EXPECT_EQ(field.controller->listUnitGroup.front()->Data()->level, 2);
  EXPECT_EQ(gameData->User().GetUnitLevel(3), userLevel + 1);
  EXPECT_EQ(card->textLevel->text(), "LV.2");
  EXPECT_EQ(card->textCost->text(), "300");
  // A card whose group is not on the field does nothing.
  card->index = 8;
  data->AddCoin(1000);
  card->OnClickUpgrade();
  EXPECT_EQ(data->Coin(), 1000);
}

}  // namespace
}  // namespace battle_test
