/*
 * Turns placed groups into one number for comparing teams. ForLiveWave fixes a reference enemy
 * defence, Group uses it to work out a group's hit points and damage, and Of and With sum those
 * and take the root of their product.
 */
#include "tools/sim/team_strength.h"

#include <cmath>

#include "game/battle/game_data.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"

namespace {

double DamageValue() {
  SpecDataManager* spec = SpecDataManager::Instance();
  const CommonMetaData* common = spec ? spec->GetCommonData() : nullptr;
  return common ? static_cast<int>(common->damage_value) : 0;
}

}  // namespace

TeamStrength TeamStrength::ForLiveWave() {
  SpecDataManager* spec = SpecDataManager::Instance();
  GameData* calc = GameData::Instance();
  DataManager* dm = DataManager::Instance();
  if (!spec || !calc || !dm) return TeamStrength(0.0);
  int wave = dm->Wave();
  int star = 1;
  for (const EnemyStarMetaData& row : spec->EnemyStar()) {
    if (!row.Covers(wave)) continue;
    // Rounds the middle upwards: stars 2 to 3 give 3, stars 1 to 3 give 2. The first row covering
    // the wave decides, and star stays 1 if none does.
    star = (row.star_min + row.star_max + 1) / 2;
    break;
  }
  int level = calc->GetEnemyLevel();
  double sum = 0.0;
  int n = 0;
  for (int t = static_cast<int>(eUnitType::Guard); t < static_cast<int>(eUnitType::Count); ++t) {
    // Types without rows are left out of the count too, so they don't pull the mean down.
    if (!spec->GetUnitStatMetaData(t, star) || !spec->GetUnitMetaData(t)) continue;
    sum += calc->GetUnitData(static_cast<eUnitType>(t), star, level)->Def();
    ++n;
  }
  return TeamStrength(n ? sum / n : 0.0);
}

TeamStrength::Part TeamStrength::Group(int unitType, int star, int level) const {
  SpecDataManager* spec = SpecDataManager::Instance();
  GameData* calc = GameData::Instance();
  if (!spec || !calc || !spec->GetUnitStatMetaData(unitType, star) || !spec->GetUnitMetaData(unitType))
    return {};
  std::shared_ptr<UnitData> u = calc->GetUnitData(static_cast<eUnitType>(unitType), star, level);
  u->Init();  // the level's hit points, as the battle gives them
  double dv = DamageValue();
  double count = u->count;
  // With strength 50, enemy defence 20 and constant 80 a hit does 50; a divisor of zero or less
  // becomes 1.
  double perHit = u->Str() * 100.0 / (enemyDef_ + dv > 0.0 ? enemyDef_ + dv : 1.0);
  double interval = u->atkSpd > 0.0f ? u->atkSpd : 1.0;
  // Three units of 200 hit points, defence 50 and constant 100 count as 900.
  return {count * u->maxHp * (u->Def() + dv) / 100.0, count * perHit / interval};
}

double TeamStrength::Of(const std::vector<Part>& parts) {
  // An index past the end makes With add the empty part, which changes nothing.
  return With(parts, parts.size(), Part{});
}

double TeamStrength::With(const std::vector<Part>& parts, size_t i, Part with) {
  double hp = 0.0, dps = 0.0;
  for (size_t k = 0; k < parts.size(); ++k) {
    const Part& p = k == i ? with : parts[k];
    hp += p.hp;
    dps += p.dps;
  }
  if (i >= parts.size()) {
    hp += with.hp;
    dps += with.dps;
  }
  return std::sqrt(hp * dps);
}
