#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics2d/trigger_receiver2d.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine
class ProjectileBase;

// The flying part of an arrow: it carries the trigger collider and deals the hit to the first
// living unit of the target side it touches.
class ProjectileBodyBase : public engine::Behaviour, public engine::ITriggerReceiver2D {
 public:
  bool isShot = false;  // may hit
  engine::Transform* trBody = nullptr;
  ProjectileBase* projectile = nullptr;

  void SetProjectile(ProjectileBase* p);
  engine::Transform* TrBody();

  void OnTriggerEnter2D(engine::Collider2D* other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::SpriteRenderer* sprite_ = nullptr;
  engine::MeshRenderer* mesh_ = nullptr;
};
