#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A capsule filling `size` (local units, scaled by the transform): as wide as the side across
// `direction`, with half circles at both ends of the side along it. Turned with its object.
class CapsuleCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
  }
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D d) {
    direction_ = d;
    ShapeChanged();
  }

 protected:
  Shape2D MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
