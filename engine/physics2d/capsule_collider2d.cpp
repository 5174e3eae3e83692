/*
 * Builds the world capsule, scaling its size per local axis before axisX turns it.
 */
#include "engine/physics2d/capsule_collider2d.h"

namespace engine {

Shape2D CapsuleCollider2D::MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const {
  return Shape2D::Capsule(center, Vector2::Scale(size_, scale), direction_, axisX);
}

}  // namespace engine
