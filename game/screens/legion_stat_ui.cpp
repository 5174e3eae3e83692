/*
 * Fills the panel for one group and carries out its two paid actions, star-up and recruit. Show
 * keeps a copy of the group and works out the price and the card count that CanPay later compares,
 * so it has to run before either click. Both clicks keep one order: check, change the legion's
 * records, charge the coins, then refresh the badge and the legion popup.
 */
#include "game/screens/legion_stat_ui.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"
#include "game/screens/top_menu.h"

namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

void Spend(int64_t coins) {
  if (TopMenu* top = GameUI::Top())
    top->UseCoin(coins);
  else if (DataManager* dm = DataManager::Instance())
    dm->UseCoin(coins, CurrencyLocation::NONE);
}

void PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundFX::sfx_click);
}

}  // namespace

void LegionStatUI::Show(const UnitCardStatData& group) {
  unitID = group.type;
  data = group;
  star = group.star;
  SpecDataManager* spec = SpecDataManager::Instance();
  const UnitMetaData* unit = spec ? spec->GetUnitMetaData(unitID) : nullptr;
  SetText(textTitle, unit ? std::string(unit->name) : std::string());
  ShowUnit();
  // A showing sets just one of the two prices, so both are cleared to keep the previous group's
  // price from staying behind.
  gradeCost = recruitCost = 0;
  // A recruit is priced at its own star and a star-up at the next one: a group at star 2 uses the
  // row for star 3. Without the tables both values become -1.
  if (group.isRecruit) {
    recruitCost = spec ? spec->GetUnitCoinCost(unitID, star) : -1;
    needCardCount = spec ? spec->GetUnitNeedCardCount(unitID, star) : -1;
    SetText(textRecruitCost, GameUtil::GetConvertUnit(recruitCost));
  } else {
    gradeCost = spec ? spec->GetUnitCoinCost(unitID, star + 1) : -1;
    needCardCount = spec ? spec->GetUnitNeedCardCount(unitID, star + 1) : -1;
    SetText(textGradeCost, GameUtil::GetConvertUnit(gradeCost));
  }
  // Besides recruits, this hides the button when the price or the card count is not above zero,
  // which covers the -1 set above.
  if (goGradeButton)
    goGradeButton->SetActive(!group.isRecruit && gradeCost > 0 && needCardCount > 0);
  if (goRecruitButton) goRecruitButton->SetActive(group.isRecruit);
  ShowStat();
}

void LegionStatUI::ShowUnit() {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  // Show can run again without a Hide between, so the old figure goes back before the new one is
  // borrowed.
  if (goUnit && pools) pools->ReturnObjectToPool(goUnit);
  goUnit = pools ? pools->GetUIFromPool(static_cast<UIPoolObjectType>(unitID), trUnitAnchor, -1.0f)
                 : nullptr;
}

void LegionStatUI::ShowStat() {
  SpecDataManager* spec = SpecDataManager::Instance();
  const UnitStatMetaData* row = spec ? spec->GetUnitStatMetaData(unitID, star) : nullptr;
  const UnitMetaData* unit = spec ? spec->GetUnitMetaData(unitID) : nullptr;
  SetText(textHp, row ? fmt::format("{}", row->hp) : "-");
  SetText(textAtk, row ? fmt::format("{}", row->atk) : "-");
  SetText(textDef, row ? fmt::format("{}", row->def) : "-");
  SetText(textLegionCount, row ? fmt::format("{}", row->unit_count) : "-");
  SetText(textMoveSpd, unit ? fmt::format("{}", unit->move_spd) : "-");
}

void LegionStatUI::Hide() {
  if (goUnit)
    if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->ReturnObjectToPool(goUnit);
  // Cleared even when the pool is gone, so a repeated Hide has nothing to return.
  goUnit = nullptr;
}

bool LegionStatUI::CanPay(int64_t coins) const {
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  if (!dm || !legion) return false;
  // Cards are checked before coins, so a player short of both sees just the card notice. Holding
  // exactly the needed amount is enough for either.
  if (legion->GetUnitCardCount(unitID) < needCardCount) {
    AlertNotice::Show(NOT_ENOUGH_CARDS);
    return false;
  }
  if (dm->Coin() < coins) {
    AlertNotice::Show(NOT_ENOUGH_COINS);
    return false;
  }
  return true;
}

void LegionStatUI::OnClickGrade() {
  if (!CanPay(gradeCost)) return;
  // CanPay returned true, which means that both the data manager and its legion exist; they need
  // no second check here.
  UnitCardData* legion = DataManager::Instance()->UnitCard();
  // The legion refuses a star the tables do not price; nothing is charged then.
  if (!legion->UpgradeUnitStatData(data)) return;
  Spend(gradeCost);
  GameUI::UpdateLegionNot();
  if (PopupLegion* popup = PopupManager::GetPopup<PopupLegion>()) popup->UpdateDetail();
  PlayClick();
}

void LegionStatUI::OnClickRecruit() {
  if (!CanPay(recruitCost)) return;
  UnitCardData* legion = DataManager::Instance()->UnitCard();
  // The legion is offered a copy with the recruit flag cleared. The panel's own data keeps its
  // flag until the legion accepts, so a refusal leaves the panel as it was and costs nothing.
  UnitCardStatData group = data;
  group.isRecruit = false;
  if (!legion->AddUnitStatData(group)) return;
  data.isRecruit = false;
  Spend(recruitCost);
  GameUI::UpdateLegionNot();
  if (PopupLegion* popup = PopupManager::GetPopup<PopupLegion>()) popup->UpdateDetailRecruit();
  PlayClick();
}
