/*
 * Builds the world circle; a scale of (2, 3) makes radius 0.5 into 1.5.
 */
#include "engine/physics2d/circle_collider2d.h"

#include <algorithm>

namespace engine {

Shape2D CircleCollider2D::MakeShape(Vector2 center, Vector2 /*axisX*/, Vector2 scale) const {
  return Shape2D::Circle(center, radius_ * std::max(scale.x, scale.y));
}

}  // namespace engine
