#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class CapsuleCollider2D;
class Collider2D;
}  // namespace engine
class UnitBase;

// Keeps units from standing inside each other: every frame the unit is moved out of every
// other unit whose collision capsule overlaps its own, a little further each frame.
class UnitCollision : public engine::Behaviour {
 public:
  // Overlapping units drift apart at this many units per second.
  static constexpr float TRIGGER_PUSH_FORCE = 0.5f;

  UnitBase* unit = nullptr;
  engine::CapsuleCollider2D* colliderCheck = nullptr;  // fetched on first use
  std::vector<engine::Collider2D*> arrUnitCollider;  // push capsules found by the last query

  // One push-apart step (the per-frame update).
  void PushApart(float dt);

  // The push-apart component whose capsule this is, or null: a lookup instead of a component
  // search, since every unit asks it for each neighbour every frame.
  static UnitCollision* OfCollider(const engine::Collider2D* c);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
