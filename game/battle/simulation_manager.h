#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/battle/unit_group_data.h"

class BattleController;

// A test set-up of the battle: no readying, no march-in. When it starts it builds the two
// teams configured in its lists and lets them fight at once.
class SimulationManager : public engine::Behaviour {
 public:
  BattleController* battleController = nullptr;
  std::vector<UnitGroupData> listAllyGroupData;
  std::vector<UnitGroupData> listEnemyGroupData;

  // Builds both teams and starts the fight (the start hook calls it).
  void Build();

 protected:
  void Start() override { Build(); }
};
