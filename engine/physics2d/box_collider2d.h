#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A rectangle of `size` (local units, scaled by the transform), turned with its object.
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) {
    size_ = s;
    ShapeChanged();
  }

 protected:
  Shape2D MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
