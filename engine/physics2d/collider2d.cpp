#include "engine/physics2d/collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable has already taken the collider out; this covers teardown paths that
  // skip it. Nobody is called from a destructor.
  if (registered_) Physics2D::Unregister(this, false);
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

namespace {
// Quaternion products written out here so the per-collider walk stays inline.
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}
inline Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
}  // namespace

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
    for (const Transform* t = self; t; t = t->parent()) {
      const GameObject* g = t->gameObject();
      if (g->IsDestroying() || !g->activeInHierarchy()) return false;
    }
  }
  // Nothing above moved, turned or scaled since the shape was composed: it stands.
  if (!shapeStale_ && shapeTransform_ == self && self->worldVersion() == shapeVersion_) {
    *out = shape_;
    return true;
  }
  // One walk up the parents, composing exactly as Transform::TransformPoint does.
  Vector3 p{offset_.x, offset_.y, 0.0f};
  Quaternion r = Quaternion::identity();
  Vector3 s = Vector3::one();
  for (const Transform* t = self; t; t = t->parent()) {
    // Most transforms of a battlefield are neither turned nor scaled: skip the products then.
    const Quaternion lr = t->localRotation();
    const Vector3 ls = t->localScale();
    const bool unscaled = ls == Vector3::one();
    if (!unscaled) p = Vector3::Scale(ls, p);
    if (lr == Quaternion::identity()) {
      p = t->localPosition() + p;
    } else {
      p = t->localPosition() + Rotate(lr, p);
      r = Multiply(lr, r);
    }
    if (!unscaled) s = Vector3::Scale(ls, s);
  }
  const Vector3 ax = Rotate(r, Vector3::right());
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
  for (const GameObject* g = gameObject(); g;) {
    if (!g->IsAlive() || g->IsDestroying() || !g->activeInHierarchy()) return false;
    const Transform* parent = g->transform()->parent();
    g = parent ? parent->gameObject() : nullptr;
  }
  return true;
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this, true); }

}  // namespace engine
