#include "engine/physics2d/collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

Collider2D::~Collider2D() {
  // Normally OnDisable has already taken the collider out; this covers teardown paths that
  // skip it. Nobody is called from a destructor.
  if (registered_) Physics2D::Unregister(this, false);
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Shape2D Collider2D::WorldShape() const {
  const Transform* t = gameObject() ? gameObject()->transform() : nullptr;
  if (!t) return {};
  // One walk up the parents, composing exactly as Transform::TransformPoint does.
  Vector3 p{offset_.x, offset_.y, 0.0f};
  Quaternion r = Quaternion::identity();
  Vector3 s = Vector3::one();
  for (; t; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    r = t->localRotation() * r;
    s = Vector3::Scale(t->localScale(), s);
  }
  const Vector3 ax = r * Vector3::right();
  return MakeShape({p.x, p.y}, {ax.x, ax.y}, {std::fabs(s.x), std::fabs(s.y)});
}

bool Collider2D::IsSimulated() const {
  if (!registered_ || IsDestroying()) return false;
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
