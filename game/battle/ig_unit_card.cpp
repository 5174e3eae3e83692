/*
 * Draws one legion group's card and sells its next level. Show binds the card by type and index,
 * and every later step looks the record up again through data(), so price, label and purchase read
 * the same live level. Update rechecks the price colour each frame, because coins change without
 * the card being told.
 */
#include "game/battle/ig_unit_card.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/app/res_manager.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_screen.h"
#include "game/battle/in_game_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

UnitCardStatData* IGUnitCard::data() const {
  if (!bound_) return nullptr;
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  UnitCardStatData* group = legion ? legion->GetUnitStatData(type_, index_) : nullptr;
  // The record takes the type it was found under, so LevelUp hands the battle a record whose type
  // matches the card.
  if (group) group->type = type_;
  return group;
}

void IGUnitCard::Show(const UnitCardStatData& record) {
  type_ = record.type;
  index_ = record.index;
  bound_ = true;
  SpecDataManager* spec = SpecDataManager::Instance();
  commonMetaData = spec ? spec->GetCommonData() : nullptr;
  if (imageUnit) {
    ResManager* res = ResManager::Instance();
    imageUnit->SetSprite(res ? res->GetUnitProfile(static_cast<eUnitType>(record.type)) : nullptr);
  }
  RefreshUI();
  // Star i needs a record of at least i + 1 stars: a two-star group lights entries 0 and 1 and
  // hides the rest.
  for (size_t i = 0; i < listStar.size(); ++i)
    if (listStar[i]) listStar[i]->SetActive(record.star >= static_cast<int>(i) + 1);
}

int64_t IGUnitCard::GetLevelUpCost() const {
  UnitCardStatData* group = data();
  if (!group || !commonMetaData) return 0;
  // The price grows linearly from level 1: with a first cost of 100 and a gap of 50, level 3 costs
  // 100 + 50 × 2 = 200. The cast below drops any fraction.
  float price = commonMetaData->level_1_cost +
                commonMetaData->level_up_cost_gap * static_cast<float>(group->level - 1);
  return static_cast<int64_t>(price);
}

void IGUnitCard::RefreshUI() {
  UnitCardStatData* group = data();
  if (!group) return;
  bool belowMax = commonMetaData && commonMetaData->max_level > static_cast<float>(group->level);
  if (textCost)
    textCost->SetText(belowMax ? GameUtil::GetConvertUnit(GetLevelUpCost()) : MAX_LEVEL_TEXT);
  if (goCost) goCost->SetActive(belowMax);
  if (textLevel) textLevel->SetText(fmt::format("LV. {}", group->level));
}

void IGUnitCard::CheckLevelUp() {
  DataManager* dm = DataManager::Instance();
  if (!textCost || !dm || !data()) return;
  int64_t price = GetLevelUpCost();
  engine::Color c = textCost->color();
  // Comparing with the present colour means the text is touched only when the price has to flip.
  if (price < dm->Coin() && c == TOO_DEAR)
    textCost->SetColor(AFFORDABLE);
  else if (price >= dm->Coin() && c == AFFORDABLE)
    textCost->SetColor(TOO_DEAR);
}

void IGUnitCard::LevelUp() {
  DataManager* dm = DataManager::Instance();
  UnitCardStatData* group = data();
  if (!dm || !group) return;
  // The price is read before the level rises; afterwards it would be that of the following level.
  int64_t price = GetLevelUpCost();
  if (dm->Coin() < price) return;
  if (BattleScreen* screen = BattleScreen::Current())
    screen->SpendCoin(price);
  else
    dm->UseCoin(price, CurrencyLocation::NONE);
  group->level += 1;
  if (BattleController* battle = InGameManager::Battle()) battle->UnitLevelUp(*group);
  RefreshUI();
}

void IGUnitCard::OnClickLevelUp() {
  LevelUp();
  if (BattleScreen* screen = BattleScreen::Current()) screen->PlayBattleSound(SoundFX::sfx_click);
}

void IGUnitCard::Update() {
  CheckLevelUp();
}
