/*
 * Sells level-ups for one ally group of the battle in progress. A coroutine waits until the battle
 * has left its None state before the labels are first filled. A click looks the group up again,
 * compares the coins with the price, charges them, and raises the level in both the player's data
 * and the running group.
 */
#include "game/screens/legion_card.h"

#include <fmt/format.h>

#include "engine/tweening/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/in_game_manager.h"
#include "game/battle/unit_data.h"
#include "game/battle/unit_group.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/top_menu.h"

void LegionCard::Start() {
  StartCoroutine(WaitForBattle());
}

engine::Coroutine LegionCard::WaitForBattle() {
  co_await engine::WaitUntil{[] {
    BattleController* b = InGameManager::Battle();
    return b && b->State() != eBattleState::None;
  }};
  UpdateCard();
}

// Level 9 costs 900 + 450 = 1350 and level 10 costs 1000 + 0 = 1000, because the surcharge starts
// over at each tenth level. The cast comes first so that the multiplication is done in 64 bits.
int64_t LegionCard::Cost(int level) {
  return static_cast<int64_t>(level) * 100 + (level % 10) * 50;
}

UnitGroup* LegionCard::FindGroup() const {
  BattleController* battle = InGameManager::Battle();
  if (!battle) return nullptr;
  for (UnitGroup* g : battle->listUnitGroup)
    if (g && g->Team() == eUnitTeamType::Ally && g->Data() && g->Data()->index == index) return g;
  return nullptr;
}

void LegionCard::UpdateCard() {
  UnitGroup* group = FindGroup();
  if (!group) return;
  int level = group->Data()->level;
  if (textCost) textCost->SetText(GameUtil::GetThousandCommaText(Cost(level)));
  if (textLevel) textLevel->SetText(fmt::format("LV.{}", level));
}

void LegionCard::OnClickUpgrade() {
  UnitGroup* group = FindGroup();
  DataManager* dm = DataManager::Instance();
  if (!group || !dm) return;
  int64_t cost = Cost(group->Data()->level);
  if (dm->Coin() < cost) return;
  if (TopMenu* top = GameUI::Top())
    top->UseCoin(cost);
  else
    dm->UseCoin(cost, CurrencyLocation::NONE);
  if (GameData* g = GameData::Instance()) g->User().UpgradeUserUnit(index);
  // UpdateCard reads the level from the group, so this has to come before it for the label and the
  // next price to move on.
  group->Data()->level += 1;
  UpdateCard();
  if (rtLevel) {
    // A quick second click would otherwise leave two tweens driving the same scale.
    engine::Tweens::Kill(rtLevel);
    rtLevel->SetLocalScale({LEVEL_POP_SCALE, LEVEL_POP_SCALE, 1.0f});
    engine::Tweens::ScaleTo(rtLevel, 1.0f, LEVEL_POP_TIME).SetEase(engine::Ease::OutBack);
  }
}
