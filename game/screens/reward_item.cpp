#include "game/screens/reward_item.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/res_manager.h"

void RewardItem::Show(const RewardGameData& reward) {
  data = reward;
  Init();
}

void RewardItem::Init() {
  const bool unit = data.type == eCurrencyType::Unit;
  if (goJewel) goJewel->SetActive(data.type == eCurrencyType::Jewel);
  if (goCoin) goCoin->SetActive(data.type == eCurrencyType::Coin);
  if (goUnit) goUnit->SetActive(unit);
  if (imageUnit) {
    ResManager* res = ResManager::Instance();
    auto portrait = unit && res ? res->GetUnitProfile(static_cast<eUnitType>(data.id)) : nullptr;
    // A unit without a portrait shows its card alone.
    imageUnit->gameObject()->SetActive(portrait != nullptr);
    // The portrait keeps the frame the template gives it: portraits are painted large, for
    // the legion screen, and would not fit a reward's card at their own size.
    if (portrait) imageUnit->SetSprite(std::move(portrait));
  }
  if (textAmount) textAmount->SetText(fmt::format("X{}", data.count));
}
