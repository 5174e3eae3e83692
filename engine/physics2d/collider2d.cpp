#include "engine/physics2d/collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/live_chain.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable has already taken the collider out; this covers teardown paths that
  // skip it. Nobody is called from a destructor.
  if (registered_) Physics2D::Unregister(this, false);
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

template <bool kCheckLive>
bool Collider2D::Compute(Shape2D* out) const {
  if (kCheckLive && (!registered_ || IsDestroying())) return false;
  const GameObject* go = gameObject();
  if (!go) return false;
  const Transform* self = go->transform();
  if (kCheckLive && !World::Get().LifecycleSettled()) {
    // A registered collider's chain is alive: destruction switches it off first, and marks
    // the whole tree as on its way out before anything dies. What remains to check, while
    // objects are being switched or destroyed, is that no object of the chain is inactive or on
    // its way out (when nothing is, a registered collider's object and all above are active).
    if (!detail::ChainLive(go, false)) return false;
  }
  // Nothing above moved, turned or scaled since the shape was composed: it stands.
  if (!shapeStale_ && shapeTransform_ == self && self->worldVersion() == shapeVersion_) {
    *out = shape_;
    return true;
  }
  // The world pose as the transform keeps it; only an offset needs a walk up the parents.
  const Vector3 p =
      offset_ == Vector2{} ? self->position() : self->TransformPoint({offset_.x, offset_.y, 0.0f});
  const Vector3 ax = self->rotationUnturned() ? Vector3::right() : self->rotation() * Vector3::right();
  const Vector3 s = self->lossyScale();
  shape_ = MakeShape({p.x, p.y}, {ax.x, ax.y}, {std::fabs(s.x), std::fabs(s.y)});
  shapeTransform_ = self;
  shapeVersion_ = self->worldVersion();
  shapeStale_ = false;
  *out = shape_;
  return true;
}

Shape2D Collider2D::WorldShape() const {
  Shape2D shape;
  Compute<false>(&shape);
  return shape;
}

bool Collider2D::SimulatedShape(Shape2D& out) const { return Compute<true>(&out); }

bool Collider2D::IsSimulated() const {
  if (!registered_ || IsDestroying()) return false;
  if (World::Get().LifecycleSettled()) return true;
  return detail::ChainLive(gameObject(), true);
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this, true); }

}  // namespace engine
