/*
 * Computes level-dependent statistics from the balance's growth factor and applies damage; without
 * balance data the factor is 0, so units keep their base values.
 */
#include "game/battle/unit_data.h"

#include <algorithm>

#include "game/data/spec_data_manager.h"

float UnitData::LevelUpValue() {
  SpecDataManager* spec = SpecDataManager::Instance();
  const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr;
  return common ? common->level_up_value : 0.0f;
}

namespace {
// The bonus is truncated, not rounded: with a factor of 0.5, base 5 at level 2 gains 2.5, giving
// 7. Level 1 adds nothing.
int LevelAdjusted(int base, int level) {
  float bonus = UnitData::LevelUpValue() * static_cast<float>(base) * static_cast<float>(level - 1);
  return base + static_cast<int>(bonus);
}
}  // namespace

int UnitData::Str() const { return LevelAdjusted(str, level); }
int UnitData::Def() const { return LevelAdjusted(def, level); }
int UnitData::Hp() const { return static_cast<int>(hp); }

void UnitData::Init() {
  maxHp = maxHp + maxHp * LevelUpValue() * static_cast<float>(level - 1);
  hp = maxHp;
}

bool UnitData::Damage(float amount) {
  hp = std::max(0.0f, hp - amount);
  // The exact comparison works because std::max returns exactly 0.0f once damage reaches or
  // exceeds the remaining points.
  return hp == 0.0f;
}
