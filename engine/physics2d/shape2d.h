#pragma once

#include "engine/math/vector.h"

namespace engine {

// Which way a capsule's long side runs in its own frame.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// An axis-aligned box in world units. Empty (min > max) when it holds nothing.
struct Bounds2D {
  Vector2 min{1.0f, 1.0f};
  Vector2 max{-1.0f, -1.0f};

  bool IsEmpty() const { return !(min.x <= max.x && min.y <= max.y); }
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  // Edges included: boxes that only touch overlap.
  bool Overlaps(const Bounds2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A collider's or a query's shape placed in the world. Circles and capsules are "round": a
// segment swept by a radius (a circle is a segment of length 0). Boxes are oriented rectangles.
// Shapes made from non-finite numbers are invalid and overlap nothing.
struct Shape2D {
  enum class Kind { Round, Box };

  Kind kind = Kind::Round;
  bool valid = false;
  // Round: the segment and the radius.
  Vector2 p0;
  Vector2 p1;
  float radius = 0.0f;
  // Box: centre, unit axes and half extents along them.
  Vector2 center;
  Vector2 axisX{1.0f, 0.0f};
  Vector2 axisY{0.0f, 1.0f};
  Vector2 half;
  Bounds2D bounds;

  // axisX is the shape's own x axis in the world (a unit vector; its y axis is axisX turned a
  // quarter to the left). Sizes are full widths and heights; negative sizes count as positive.
  static Shape2D Circle(Vector2 center, float radius);
  static Shape2D Box(Vector2 center, Vector2 size, Vector2 axisX);
  // A capsule is as wide as the smaller side of `size`, with half circles at the two ends of
  // its long side; when the long side is not longer than the short one it is a circle.
  static Shape2D Capsule(Vector2 center, Vector2 size, CapsuleDirection2D direction,
                         Vector2 axisX);
  // The unit x axis of a shape turned by `degrees` counter-clockwise.
  static Vector2 AxisFromAngle(float degrees);
};

// Whether two shapes share at least one point (touching counts).
bool Overlap(const Shape2D& a, const Shape2D& b);
// The same for two valid shapes whose bounds are known to overlap (as a search through the
// boxes finds them): the exact test alone.
bool OverlapWithinBounds(const Shape2D& a, const Shape2D& b);

}  // namespace engine
