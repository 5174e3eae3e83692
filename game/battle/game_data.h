#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "game/app/game_object_singleton.h"
#include "game/battle/unit_data.h"
#include "game/battle/unit_group_data.h"
#include "game/data/spec/spec_enums.h"
#include "game/data/user_unit_data.h"

// The battle's calculator. From the balance tables, the player's legion and the live wave it
// computes what a wave is made of: the ally groups and where they stand, the enemy groups,
// each unit's base statistics and the damage of one hit. It keeps no battle state; every answer
// is a new object.
class GameData : public GameObjectSingleton<GameData> {
 public:
  // Enemy types that only appear from this wave on.
  static constexpr int LATE_ENEMY_WAVE = ::LATE_ENEMY_WAVE;

  // Starts a new, empty in-battle slot record.
  void Init();
  User_Data& User() { return *userData; }

  // (attacker.Str × 100) ÷ (defender.Def + trunc(damage_value)); 0 when the divisor is 0.
  int GetDamage(const UnitData& attacker, const UnitData& defender) const;
  // A new UnitData with the type's Unit row and its (type, star) UnitStat row.
  std::shared_ptr<UnitData> GetUnitData(eUnitType type, int star, int level) const;
  // The ally team: one description per placed group, in legion order.
  std::vector<UnitGroupData> GetUserUnitGroupData() const;
  // A random enemy team for the live wave.
  std::vector<UnitGroupData> GetEnemyGroupData() const;
  // Grid slot 1–9 as (x, y) under the side's spawn; the enemy side mirrors x. Others: (0, 0).
  static engine::Vector2 GetUnitGroupPos(int slot, eUnitTeamType team);
  // A freshly drawn number of enemy groups for the live wave.
  int GetUnitEnemyGroupCount() const;
  int GetEnemyStar() const;
  int GetEnemyLevel() const;

 private:
  eUnitType GetEnemyType() const;
  static int Wave();

  std::unique_ptr<User_Data> userData = std::make_unique<User_Data>();
};
