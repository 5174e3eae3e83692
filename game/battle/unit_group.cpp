/*
 * Builds a group by borrowing units from the object pool, and takes it apart by giving them back.
 * SetUnit clears the previous group first, then initialises each unit, subscribes to its death
 * event and places the units. A death is passed on through UnitDeadEvent while the unit stays in
 * listUnit, so units return to the pool only through Clear.
 */
#include "game/battle/unit_group.h"

#include "engine/core/game_object.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_base.h"

namespace {
// Types from Archor to WolfRider are cast number for number, so both enums must agree over that
// range; other types get the guard's pool.
PoolObjectType UnitPoolType(eUnitType type) {
  int t = static_cast<int>(type);
  if (t >= static_cast<int>(eUnitType::Archor) && t <= static_cast<int>(eUnitType::WolfRider))
    return static_cast<PoolObjectType>(t);
  return PoolObjectType::UNIT_GUARD;
}
}  // namespace

void UnitGroup::SetUnit(std::shared_ptr<UnitData> d, eUnitTeamType team, int count, int idx) {
  Clear();
  data = std::move(d);
  teamType = team;
  unitCount = count;
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  GameData* gameData = GameData::Instance();
  if (pools && gameData && data) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject* go = pools->GetObjectFromPool(UnitPoolType(data->type), transform(), -1.0f);
      UnitBase* unit = go ? go->GetComponent<UnitBase>() : nullptr;
      // A unit the pool can't supply is skipped, so listUnit can be shorter than unitCount.
      if (!unit) continue;
      unit->Init(gameData->GetUnitData(data->type, data->star, data->level), team);
      unit->Data()->index = idx;
      unit->DeadEvent.Subscribe(this, [this](UnitBase* u) { OnUnitDeadEvent(u); });
      listUnit.push_back(unit);
    }
  }
  if (data) {
    data->Init();
    data->index = idx;
  }
  SetGroupPosition();
}

void UnitGroup::SetGroupPosition() {
  const float d = UNIT_GAP_DISTANCE;
  size_t n = listUnit.size();
  if (n < 2 || n > 5) return;
  const engine::Vector3 offsets[4] = {{-d, d, 0}, {d, -d, 0}, {-d, -d, 0}, {d, d, 0}};
  // Two or three units fill one diagonal, four or five fill all four corners. With 3 or 5 the last
  // unit keeps the position it already had, as does a lone unit.
  size_t placed = n < 4 ? 2 : 4;
  for (size_t i = 0; i < placed; ++i) listUnit[i]->TrUnit()->SetLocalPosition(offsets[i]);
}

void UnitGroup::ChageStateUnit(eUnitState state) {
  for (UnitBase* u : listUnit) u->ChangeUnitState(state);
}

void UnitGroup::OnUnitDeadEvent(UnitBase* unit) {
  if (UnitDeadEvent) UnitDeadEvent(unit);
}

void UnitGroup::Release(UnitBase* unit) {
  // The key must be the same `this` that SetUnit subscribed with, so a pooled unit stops reporting
  // to this group.
  unit->DeadEvent.Unsubscribe(this);
  if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->ReturnObjectToPool(unit->gameObject());
}

void UnitGroup::Clear() {
  // The list is emptied before any unit is released, so code that runs during a release sees no
  // units in it.
  std::vector<UnitBase*> units;
  units.swap(listUnit);
  for (UnitBase* u : units) Release(u);
  // A safety sweep for units that are under the group without being in the list.
  for (UnitBase* u : GetComponentsInChildren<UnitBase>(false)) Release(u);
}
