/*
 * Finds portraits by linear scan, so lookup cost grows with the list.
 */
#include "game/app/res_manager.h"

std::shared_ptr<engine::Sprite> ResManager::GetUnitProfile(eUnitType type) const {
  for (const auto& p : listUnitProfile)
    if (p.type == type) return p.sprite;
  return nullptr;
}
