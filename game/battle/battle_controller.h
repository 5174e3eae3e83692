#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "game/battle/battle_enums.h"
#include "game/battle/unit_group_data.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
struct UnitCardStatData;
class UnitBase;
class UnitGroup;

// Runs the endless cycle of waves: readies a wave (both teams, the march-in and the zoom),
// starts it, lets the units fight, ends it when one side has no living unit, then clears the
// field and readies the next. A victory advances the wave counter; a defeat replays the wave.
class BattleController : public engine::Behaviour {
 public:
  // The readying sequence.
  static constexpr float ENEMY_SPAWN_START_X = 15.0f;
  static constexpr float MARCH_IN_TIME = 4.0f;
  static constexpr float CAMERA_SPEED = 2.0f;  // world units per second while the enemies march in
  static constexpr float ZOOM_IN_SIZE = 1.7f;
  static constexpr float ZOOM_OUT_SIZE = 3.6f;
  static constexpr float ZOOM_TIME = 0.3f;
  static constexpr float ZOOM_HOLD = 1.5f;
  // Wait after the result is shown before the field is cleared (used without a main screen).
  static constexpr float RESULT_TIME = 2.0f;

  // Set in the scene.
  engine::Transform* trAllySpawn = nullptr;   // parent of the ally groups
  engine::Transform* trEnemySpawn = nullptr;  // parent of the enemy groups; slides in each wave
  engine::Transform* trStadium = nullptr;     // follows the camera horizontally
  eBattleState battleState = eBattleState::None;
  float allyMaxHp = 0.0f;
  float enemyMaxHp = 0.0f;
  std::vector<UnitBase*> listAlly;   // living units of each side
  std::vector<UnitBase*> listEnemy;
  std::vector<UnitGroup*> listUnitGroup;  // both teams' groups on the field, allies first
  std::vector<UnitGroupData> listUnitAllyData;
  std::vector<UnitGroupData> listUnitEnemyData;

  eBattleState State() const { return battleState; }
  // Whether the wave that ended was won: decided once, when the first side runs out of units
  // (a side that falls later in the same frame changes nothing). False until a wave ends.
  bool IsVictory() const { return isVictory_; }
  const std::vector<UnitGroup*>& ListGroup() const { return listUnitGroup; }

  // Begins a wave: the readying sequence, the time-reward clock and a save.
  void ReadyGame();
  void StartGame() { battleState = eBattleState::Play; }
  void SetAllyTeam(std::vector<UnitGroupData> list);
  void SetEnemyTeam(std::vector<UnitGroupData> list);
  void SetAllyData(std::vector<UnitGroupData> list) { listUnitAllyData = std::move(list); }
  void SetEnemyData(std::vector<UnitGroupData> list) { listUnitEnemyData = std::move(list); }
  // Toggles the game speed: exactly 1 → 1.5, anything else → 1.
  void RefreshAllyTeam();
  // Takes both teams off the field, back into the pools.
  void Clear();
  // Sets allyMaxHp and enemyMaxHp to the sums of the maximum hit points of each side's units.
  void SumMaxHp();
  // The nearest living, grounded unit of that side to (x, y); ties go to the earlier unit.
  // Null outside Play.
  UnitBase* FindUnit(eUnitTeamType team, float x, float y) const;
  // The card's level for every living ally unit of the card's type and group index.
  void UnitLevelUp(const UnitCardStatData& card);

  // Whether the readying sequence is running (for tools and tests).
  bool IsReadying() const { return readying_.IsRunning(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Coroutine ProcessReadyGame();
  void SetTeam(std::vector<UnitGroupData> list, eUnitTeamType team);
  void OnUnitDead(UnitBase* unit, eUnitTeamType team);
  void CheckUnitDie();
  void OnResultShown();
  bool marchInComplete_ = false;
  bool isVictory_ = false;
  engine::CoroutineHandle readying_;
};
