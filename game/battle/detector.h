#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "game/data/spec_enums.h"

namespace engine {
class CapsuleCollider2D;
class Collider2D;
struct Shape2D;
}  // namespace engine
class UnitBase;

// A unit's attack-range sensor: its capsule collider's size and orientation are the range.
class Detector : public engine::Behaviour {
 public:
  UnitBase* unit = nullptr;
  eUnitTeamType targetTeam = eUnitTeamType::Enemy;
  engine::CapsuleCollider2D* colliderCheck = nullptr;  // fetched on first use
  std::vector<UnitBase*> listTarget;

  // Belongs to `owner` from now on and looks for the other side.
  void SetType(UnitBase* owner);
  // Runs the range query now: the units of the target side whose bodies overlap the range.
  const std::vector<UnitBase*>& ListTarget();
  // Answers t when t is in range, else null: the range query narrowed to t's own colliders,
  // which gives the same answer without collecting everything else in range.
  UnitBase* GetAttackTarget(UnitBase* t);
  void ShowHideDetect(bool show);
  void Refresh() {}

 private:
  bool RangeShape(engine::Shape2D& out);
  void Query();
  std::vector<engine::Collider2D*> hits_;  // the last range query's colliders, kept for its memory
};
