#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "game/app/game_object_singleton.h"
#include "game/data/spec/spec_enums.h"

// A unit type's portrait, shown on reward items, in-game cards and legion cards.
struct UnitProfileData {
  eUnitType type = eUnitType::Guard;
  std::shared_ptr<engine::Sprite> sprite;
};

// Packaged pictures looked up by unit type; the list is set up with the component.
class ResManager : public GameObjectSingleton<ResManager> {
 public:
  // The portrait of the first profile with that type, or null.
  std::shared_ptr<engine::Sprite> GetUnitProfile(eUnitType type) const;

  std::vector<UnitProfileData> listUnitProfile;
};
