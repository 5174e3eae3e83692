#pragma once

#include <vector>

#include "content/battle/battlefield.h"
#include "engine/math/vector.h"
#include "game/battle/unit_group_data.h"
#include "tests/game/battle/battle_fixture.h"

class UnitBase;
class UnitGroup;

namespace battle_test {

// The battlefield of the game scene (camera, stadium, walls, pools, controller, main screen)
// over the data managers, with small pools. Nothing is readied: tests place units themselves.
class BattlefieldTest : public BattleDataTest {
 protected:
  void SetUp() override;

  // A description of one group of `count` units of a type, at a local position under its
  // side's spawn.
  UnitGroupData Group(eUnitType type, int count, engine::Vector3 position, int star = 1, int level = 1,
                      int index = 1) const;
  // Builds one side from descriptions (through the controller) and answers its units.
  std::vector<UnitBase*> Ally(std::vector<UnitGroupData> groups);
  std::vector<UnitBase*> Enemy(std::vector<UnitGroupData> groups);
  // One unit of a type standing at a world position.
  UnitBase* Place(eUnitType type, eUnitTeamType team, engine::Vector3 world);
  void Play();

  Battlefield field;
};

}  // namespace battle_test
