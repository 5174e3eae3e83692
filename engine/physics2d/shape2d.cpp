#include "engine/physics2d/shape2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Squared distance between segments p1-q1 and p2-q2 (either may be a point). Closest points
// by clamped parameters; crossing segments are caught exactly by the orientation test, so the
// answer for them is 0 rather than a rounding residue.
float SegmentSegmentDistanceSq(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2) {
  const Vector2 d1 = q1 - p1;
  const Vector2 d2 = q2 - p2;
  const Vector2 r = p1 - p2;
  const float a = Vector2::Dot(d1, d1);
  const float e = Vector2::Dot(d2, d2);
  const float f = Vector2::Dot(d2, r);
  constexpr float kTiny = 1e-12f;

  // Two segments along the same axis (both with d.x == 0, or both with d.y == 0, as unturned
  // capsules and box edges are) never cross properly, and the test below cannot say they do:
  // with d1.x == 0 and so p2.x == q2.x, o1 and o2 are z1 - X and z2 - X for one X =
  // d1.y * (p2.x - p1.x) and z1, z2 each +-0 (or NaN), so they never have opposite strict
  // signs (likewise with y for x). Leaving the test out for them gives the same answer.
  const bool sameAxis = (d1.x == 0.0f && d2.x == 0.0f) || (d1.y == 0.0f && d2.y == 0.0f);
  if (a > kTiny && e > kTiny && !sameAxis) {
    // Proper crossing: the end points of each lie strictly on both sides of the other.
    const float o1 = Cross(d1, p2 - p1);
    const float o2 = Cross(d1, q2 - p1);
    const float o3 = Cross(d2, p1 - p2);
    const float o4 = Cross(d2, q1 - p2);
    if (((o1 > 0.0f && o2 < 0.0f) || (o1 < 0.0f && o2 > 0.0f)) &&
        ((o3 > 0.0f && o4 < 0.0f) || (o3 < 0.0f && o4 > 0.0f)))
      return 0.0f;
  }

  float s = 0.0f;
  float t = 0.0f;
  if (a <= kTiny && e <= kTiny) {
    return Vector2::Dot(r, r);
  } else if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector2::Dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector2::Dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector2 c1 = p1 + d1 * s;
  const Vector2 c2 = p2 + d2 * t;
  const Vector2 d = c1 - c2;
  return Vector2::Dot(d, d);
}

bool SameBits(Vector2 u, Vector2 v) {
  return std::bit_cast<uint32_t>(u.x) == std::bit_cast<uint32_t>(v.x) &&
         std::bit_cast<uint32_t>(u.y) == std::bit_cast<uint32_t>(v.y);
}

bool RoundRound(const Shape2D& a, const Shape2D& b) {
  // A shape asked against itself (a query with a collider's own shape): for one segment twice,
  // with d.d finite, the distance below comes out exactly +0 (no crossing is seen, denom is 0
  // or NaN so s = 0, t = +0, and both closest points are the same sum), and +0 <= r * r.
  if (SameBits(a.p0, b.p0) && SameBits(a.p1, b.p1)) {
    const Vector2 d = a.p1 - a.p0;
    if (std::isfinite(Vector2::Dot(d, d))) return true;
  }
  const float r = a.radius + b.radius;
  return SegmentSegmentDistanceSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
}

// A round shape against a box: the segment in the box's frame, then its distance to the
// rectangle (0 when an end lies inside, else the nearest of the four edges).
bool RoundBox(const Shape2D& round, const Shape2D& box) {
  auto local = [&box](Vector2 p) {
    Vector2 d = p - box.center;
    return Vector2{Vector2::Dot(d, box.axisX), Vector2::Dot(d, box.axisY)};
  };
  const Vector2 a = local(round.p0);
  const Vector2 b = local(round.p1);
  const Vector2 h = box.half;
  auto inside = [&h](Vector2 p) { return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y; };
  if (inside(a) || inside(b)) return true;
  const Vector2 c[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  const float r2 = round.radius * round.radius;
  for (int i = 0; i < 4; ++i)
    if (SegmentSegmentDistanceSq(a, b, c[i], c[(i + 1) % 4]) <= r2) return true;
  return false;
}

// Separating axes of two rectangles: their four edge normals.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
  const Vector2 d = b.center - a.center;
  const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
  for (const Vector2& n : axes) {
    const float ra = a.half.x * std::fabs(Vector2::Dot(a.axisX, n)) +
                     a.half.y * std::fabs(Vector2::Dot(a.axisY, n));
    const float rb = b.half.x * std::fabs(Vector2::Dot(b.axisX, n)) +
                     b.half.y * std::fabs(Vector2::Dot(b.axisY, n));
    if (std::fabs(Vector2::Dot(d, n)) > ra + rb) return false;
  }
  return true;
}

Vector2 NormalizedAxis(Vector2 axisX) {
  const float m2 = Vector2::Dot(axisX, axisX);
  if (std::fabs(m2 - 1.0f) < 1e-6f) return axisX;  // already a unit vector, as rotations give
  const float m = std::sqrt(m2);
  return m > 1e-6f ? axisX / m : Vector2{1.0f, 0.0f};
}

Shape2D RoundShape(Vector2 p0, Vector2 p1, float radius) {
  Shape2D s;
  s.kind = Shape2D::Kind::Round;
  s.p0 = p0;
  s.p1 = p1;
  s.radius = std::fabs(radius);
  s.center = (p0 + p1) * 0.5f;
  s.valid = Finite(p0) && Finite(p1) && std::isfinite(s.radius);
  if (s.valid) {
    s.bounds.min = {std::min(p0.x, p1.x) - s.radius, std::min(p0.y, p1.y) - s.radius};
    s.bounds.max = {std::max(p0.x, p1.x) + s.radius, std::max(p0.y, p1.y) + s.radius};
  }
  return s;
}

}  // namespace

Vector2 Shape2D::AxisFromAngle(float degrees) {
  if (degrees == 0.0f) return {1.0f, 0.0f};
  const float r = degrees * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Shape2D Shape2D::Circle(Vector2 center, float radius) { return RoundShape(center, center, radius); }

Shape2D Shape2D::Box(Vector2 center, Vector2 size, Vector2 axisX) {
  Shape2D s;
  s.kind = Kind::Box;
  s.center = center;
  s.axisX = NormalizedAxis(axisX);
  s.axisY = Perp(s.axisX);
  s.half = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  s.valid = Finite(center) && Finite(s.half) && Finite(s.axisX);
  if (s.valid) {
    const Vector2 e{std::fabs(s.axisX.x) * s.half.x + std::fabs(s.axisY.x) * s.half.y,
                    std::fabs(s.axisX.y) * s.half.x + std::fabs(s.axisY.y) * s.half.y};
    s.bounds.min = center - e;
    s.bounds.max = center + e;
  }
  return s;
}

Shape2D Shape2D::Capsule(Vector2 center, Vector2 size, CapsuleDirection2D direction,
                         Vector2 axisX) {
  const Vector2 ax = NormalizedAxis(axisX);
  const float w = std::fabs(size.x);
  const float h = std::fabs(size.y);
  const bool vertical = direction == CapsuleDirection2D::Vertical;
  const float across = vertical ? w : h;
  const float along = vertical ? h : w;
  const float radius = across * 0.5f;
  // When the long side is the shorter one the capsule is a circle as wide as that side.
  if (along <= across) return RoundShape(center, center, radius);
  const Vector2 dir = vertical ? Perp(ax) : ax;
  const Vector2 e = dir * (along * 0.5f - radius);
  return RoundShape(center - e, center + e, radius);
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
  if (!a.valid || !b.valid || !a.bounds.Overlaps(b.bounds)) return false;
  return OverlapWithinBounds(a, b);
}

bool OverlapWithinBounds(const Shape2D& a, const Shape2D& b) {
  if (a.kind == Shape2D::Kind::Round)
    return b.kind == Shape2D::Kind::Round ? RoundRound(a, b) : RoundBox(a, b);
  return b.kind == Shape2D::Kind::Round ? RoundBox(b, a) : BoxBox(a, b);
}

}  // namespace engine
