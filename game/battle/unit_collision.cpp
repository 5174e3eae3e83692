#include "game/battle/unit_collision.h"

#include <cmath>
#include <iterator>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/shape2d.h"
#include "game/app/constants.h"
#include "game/battle/battle_layers.h"
#include "game/battle/unit_base.h"

namespace {
std::unordered_map<const engine::Collider2D*, UnitCollision*>& Registry() {
  static std::unordered_map<const engine::Collider2D*, UnitCollision*> registry;
  return registry;
}
}  // namespace

void UnitCollision::Awake() {
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (colliderCheck) Registry()[colliderCheck] = this;
}

void UnitCollision::OnDestroy() {
  auto& r = Registry();
  for (auto it = r.begin(); it != r.end();) it = it->second == this ? r.erase(it) : std::next(it);
}

UnitCollision* UnitCollision::OfCollider(const engine::Collider2D* c) {
  auto& r = Registry();
  auto it = r.find(c);
  return it == r.end() ? nullptr : it->second;
}

void UnitCollision::Update() { PushApart(engine::Time::deltaTime()); }

void UnitCollision::PushApart(float dt) {
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (!colliderCheck || !unit) return;
  engine::Transform* self = transform();
  engine::Vector3 at = self->position();
  engine::Vector3 scale = self->lossyScale();
  engine::Vector2 size = colliderCheck->size();
  size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  // Only the other units' push capsules matter; the query leaves out everything else on the
  // layer (their bodies) before testing shapes.
  engine::Physics2D::OverlapShapeAll(
      engine::Shape2D::Capsule({at.x, at.y}, size, engine::CapsuleDirection2D::Vertical,
                               engine::Shape2D::AxisFromAngle(0.0f)),
      BattleLayers::UnitMask(), CommonDefine::TAG.UNIT_COLLISION, arrUnitCollider);
  engine::Transform* root = unit->TrUnit();
  for (engine::Collider2D* c : arrUnitCollider) {
    UnitCollision* other = OfCollider(c);
    if (!other || other == this) continue;
    engine::Transform* otherRoot = c->transform()->parent();
    if (!otherRoot) continue;
    engine::Vector3 p = otherRoot->position();
    engine::Vector3 v = self->InverseTransformPoint(p);
    // The angle from this object's up axis toward +x; two units on the same point give 0,
    // so the pushed one moves straight down.
    float theta = std::atan2(v.x, v.y);
    float d = engine::Vector3::Distance(root->position(), p);
    float reach = d + dt * TRIGGER_PUSH_FORCE;
    root->SetPosition({p.x - reach * std::sin(theta), p.y - reach * std::cos(theta), p.z});
  }
}
