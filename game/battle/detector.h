#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics2d/shape2d.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class CapsuleCollider2D;
class Collider2D;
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
  // Answers t when t is in range, else null. The physics queries cannot be narrowed to one
  // unit, so this tests t's own colliders against the range here, both as they stand at this
  // moment (moves made earlier in the frame included). ListTarget instead sees the colliders
  // where the sync at the start of the frame left them, so for a unit that moved this frame the
  // two can disagree. The units' walk-and-attack timing follows this live reading.
  UnitBase* GetAttackTarget(UnitBase* t);
  void ShowHideDetect(bool show);
  void Refresh() {}

 private:
  bool RangeShape(engine::Shape2D& out);
  void Query();
  // Overlap(range, shape), answered from the last test when both shapes are the same bits: a
  // unit waiting out its attack pace asks every frame, and mostly neither side has moved.
  bool Overlaps(const engine::Shape2D& range, const engine::Shape2D& shape);
  struct OverlapTest {
    bool known = false;
    bool overlap = false;
    engine::Shape2D range;
    engine::Shape2D shape;
  };
  OverlapTest lastTest_;
  std::vector<engine::Collider2D*> hits_;  // the last range query's colliders, kept for its memory
};
