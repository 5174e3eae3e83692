#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/battle/battle_enums.h"
#include "game/battle/unit_data.h"
#include "game/data/spec/spec_enums.h"

class UnitBase;

// One group of identical units on the field: one placed grid slot, or one enemy group. The
// group owns its units (borrowed from the pools) until it is cleared.
class UnitGroup : public engine::Behaviour {
 public:
  // Offset of the units inside a group.
  static constexpr float UNIT_GAP_DISTANCE = 0.3f;

  // Set by the battle controller; called once for every unit of the group that dies.
  std::function<void(UnitBase*)> UnitDeadEvent;
  std::shared_ptr<UnitData> data;  // the group's own description data
  eUnitTeamType teamType = eUnitTeamType::Ally;
  int unitCount = 0;
  std::vector<UnitBase*> listUnit;  // creation order; the dead stay in it

  // (Re)builds the group with `count` units of the data's type, star and level.
  void SetUnit(std::shared_ptr<UnitData> data, eUnitTeamType team, int count, int idx);
  void ChageStateUnit(eUnitState state);
  // Gives every unit back to the pool.
  void Clear();
  void OnUnitDeadEvent(UnitBase* unit);

  UnitData* Data() const { return data.get(); }
  eUnitTeamType Team() const { return teamType; }
  const std::vector<UnitBase*>& ListUnit() const { return listUnit; }

 protected:
  void OnDisable() override { Clear(); }

 private:
  void SetGroupPosition();
  void Release(UnitBase* unit);
};
