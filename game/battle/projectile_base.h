#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "game/app/run.h"
#include "game/battle/unit_data.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine
class ProjectileBodyBase;

// An arrow. The root travels in a straight line on the ground from the shooter's anchor to a
// point just above the target; its body adds a ballistic rise and fall, points along its
// flight and takes the hit. An arrow that hits nothing lies where it landed for a second.
class ProjectileBase : public engine::Behaviour {
 public:
  ProjectileBodyBase* body = nullptr;
  engine::SpriteRenderer* srBody = nullptr;  // either renderer may be absent
  engine::MeshRenderer* renderer = nullptr;
  bool isShoot = false;   // in flight
  float distance = 0.0f;  // flight progress, 0 at the start and 1 at the end point
  float speed = 2.0f;     // progress per second
  engine::Vector3 prevPosition;
  engine::Transform* trProjectile = nullptr;
  engine::Vector3 startPos;
  engine::Vector3 endPos;
  eUnitTeamType targetTeam = eUnitTeamType::Enemy;
  std::shared_ptr<UnitData> data;  // the shooter's statistics, read at impact
  RunRef runDespawn;
  int direction = 1;  // +1 flying toward +x
  float firingAngle = 45.0f;
  float gravity = 9.8f;
  float elapse_time = 0.0f;

  // Lifts the end point this far above the target's position.
  static constexpr float END_LIFT = 0.2f;
  // A landed arrow stays this long before it goes back to the pool.
  static constexpr float LANDED_TIME = 1.0f;

  void Shot(engine::Vector3 start, engine::Vector3 target, eUnitTeamType targetTeam,
            std::shared_ptr<UnitData> data);
  // Out of flight and back to the pool at once.
  void Clear();
  eUnitTeamType TargetTeam() const { return targetTeam; }
  UnitData* Data() const { return data.get(); }

  // One flight step of dt seconds (the per-frame update while in flight).
  void Fly(float dt);

 protected:
  void Update() override;
  void OnDisable() override;
};
