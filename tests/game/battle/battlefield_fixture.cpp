/*
 * Puts a battlefield with small pools on top of the data fixture and offers shortcuts for filling
 * it. Descriptions from Group go through the controller, and Ally and Enemy answer just the units
 * that their call added. Place builds on these for a single unit, and Play starts the fight.
 */
#include "tests/game/battle/battlefield_fixture.h"

#include "engine/core/transform.h"
#include "engine/physics2d/physics2d.h"
#include "game/battle/battle_controller.h"
#include "game/battle/game_data.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_group.h"

namespace battle_test {

void BattlefieldTest::SetUp() {
  BattleDataTest::SetUp();
  BattlefieldOptions o;
  o.poolScale = 0.1f;
  o.startSequence = false;
  field = BuildBattlefield(o);
  Frames(1);  // the pools are made when the managers start
}

UnitGroupData BattlefieldTest::Group(eUnitType type, int count, engine::Vector3 position, int star, int level,
                                     int index) const {
  UnitGroupData g;
  g.data = gameData->GetUnitData(type, star, level);
  g.count = count;
  g.index = index;
  g.star = star;
  g.position = position;
  return g;
}

std::vector<UnitBase*> BattlefieldTest::Ally(std::vector<UnitGroupData> groups) {
  // The controller appends to its list, so the old size marks where the new units begin. The
  // iterators are taken after the call, since growth may move the storage.
  size_t before = field.controller->listAlly.size();
  field.controller->SetAllyTeam(std::move(groups));
  return {field.controller->listAlly.begin() + static_cast<long>(before), field.controller->listAlly.end()};
}

std::vector<UnitBase*> BattlefieldTest::Enemy(std::vector<UnitGroupData> groups) {
  size_t before = field.controller->listEnemy.size();
  field.controller->SetEnemyTeam(std::move(groups));
  return {field.controller->listEnemy.begin() + static_cast<long>(before), field.controller->listEnemy.end()};
}

UnitBase* BattlefieldTest::Place(eUnitType type, eUnitTeamType team, engine::Vector3 world) {
  std::vector<UnitBase*> units = team == eUnitTeamType::Ally ? Ally({Group(type, 1, {})}) : Enemy({Group(type, 1, {})});
  UnitBase* u = units.front();
  // Group positions are local to the side's spawn, so the world position can only be set once the
  // unit exists.
  u->TrUnit()->SetPosition(world);
  // Physics queries would otherwise still see the colliders at the old place.
  engine::Physics2D::SyncTransforms();
  return u;
}

void BattlefieldTest::Play() { field.controller->StartGame(); }

}  // namespace battle_test
