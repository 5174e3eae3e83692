#pragma once

#include "game/data/spec/spec_enums.h"

// The statistics and hit points of one unit (and, separately, of one group). Strength and
// defence grow with the in-battle level on every read, so a level-up shows at once; hit
// points follow the level only through Init.
class UnitData {
 public:
  eUnitType type = static_cast<eUnitType>(0);
  int str = 1;        // base strength (level 1)
  int def = 0;        // base defence (level 1)
  float hp = 20.0f;   // current hit points
  float maxHp = 20.0f;
  float atkSpd = 2.0f;   // seconds of recovery between attacks
  float moveSpd = 2.0f;  // world units per second
  int level = 1;
  int index = 0;  // the group's identity within its unit type
  int star = 1;
  int count = 0;  // units per group of this type and star

  // Level-adjusted strength and defence: base + trunc(L × base × (level − 1)), L being the
  // balance's level_up_value.
  int Str() const;
  int Def() const;
  // The current hit points as a whole number.
  int Hp() const;

  // Applies the level bonus to maxHp (compounding on the current value) and fills hp.
  void Init();
  // Takes damage, never below 0; answers whether the hit points are now exactly 0.
  bool Damage(float amount);

  // level_up_value of the balance document in use (0 without one).
  static float LevelUpValue();
};
