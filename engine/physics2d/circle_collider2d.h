#pragma once

#include "engine/physics2d/collider2d.h"

namespace engine {

// A circle of `radius` (local units), scaled by the larger of the transform's x and y scale.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
  }

 protected:
  Shape2D MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
