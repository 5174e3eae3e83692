/*
 * Builds the world box; mirroring cannot flip it, as Compute passes absolute scales.
 */
#include "engine/physics2d/box_collider2d.h"

namespace engine {

Shape2D BoxCollider2D::MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const {
  return Shape2D::Box(center, Vector2::Scale(size_, scale), axisX);
}

}  // namespace engine
