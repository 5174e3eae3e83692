#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "game/battle/unit_data.h"

// The plain description from which one group on the field is built.
struct UnitGroupData {
  std::shared_ptr<UnitData> data;  // type, star, level and base statistics shared by the group
  int count = 0;                   // units in the group
  // Allies: the group's index within its unit type; enemies: the ordinal 1, 2, … in the team.
  int index = 0;
  int star = 0;
  int posIdx = 0;            // grid slot 1–9, enemies only
  engine::Vector3 position;  // local to the side's spawn transform (z 0)
};
