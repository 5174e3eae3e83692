#include "game/battle/unit_collision.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "game/app/constants.h"
#include "game/battle/battle_layers.h"
#include "game/battle/unit_base.h"

namespace {
// Push capsule -> its push-apart component. Asked for every neighbour of every unit each frame,
// written only as units are made and destroyed: an open-addressing table of plain pairs.
class ColliderTable {
 public:
  void Set(const engine::Collider2D* key, UnitCollision* value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[FindSlot(key)];
    if (!s.key) ++count_;
    s = {key, value};
  }
  UnitCollision* Get(const engine::Collider2D* key) const {
    if (slots_.empty() || !key) return nullptr;
    return slots_[FindSlot(key)].value;
  }
  // Drops every entry that names `value`, keeping the rest.
  void EraseValue(const UnitCollision* value) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size(), Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.key && s.value != value) Set(s.key, s.value);
  }

 private:
  struct Slot {
    const engine::Collider2D* key = nullptr;
    UnitCollision* value = nullptr;
  };
  size_t FindSlot(const engine::Collider2D* key) const {
    const size_t mask = slots_.size() - 1;
    auto v = reinterpret_cast<std::uintptr_t>(key);
    size_t i = static_cast<size_t>((v >> 4) ^ (v >> 13)) & mask;
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.key) Set(s.key, s.value);
  }
  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t count_ = 0;
};

ColliderTable& Registry() {
  static ColliderTable registry;
  return registry;
}
}  // namespace

void UnitCollision::Awake() {
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (colliderCheck) Registry().Set(colliderCheck, this);
}

void UnitCollision::OnDestroy() { Registry().EraseValue(this); }

UnitCollision* UnitCollision::OfCollider(const engine::Collider2D* c) { return Registry().Get(c); }

void UnitCollision::Update() { PushApart(engine::Time::deltaTime()); }

void UnitCollision::PushApart(float dt) {
  if (!colliderCheck) colliderCheck = GetComponent<engine::CapsuleCollider2D>();
  if (!colliderCheck || !unit) return;
  engine::Transform* self = transform();
  // Only the other units' push capsules matter; the query leaves out everything else on the
  // layer (their bodies) before testing shapes.
  engine::Physics2D::OverlapShapeAll(colliderCheck->WorldShape(), BattleLayers::UnitMask(),
                                     CommonDefine::TAG.UNIT_COLLISION, arrUnitCollider);
  engine::Transform* root = unit->TrUnit();
  for (engine::Collider2D* c : arrUnitCollider) {
    // The query finds this unit's own capsule too; it is the one registered for this component.
    if (c == colliderCheck) continue;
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
