/*
 * Checks shape overlap in two ways: hand-placed pairs with known answers, and random or extreme
 * pairs compared with a plain reference built from segment distances. The reference reuses the
 * shapes' own validity flag and bounds, and hands box pairs back to Overlap, so for those the
 * table and the bounds and non-finite tests are the independent check. Comparisons are exact, with
 * touching counted as overlap, so the reference's arithmetic must not be rearranged.
 */
#include "engine/physics2d/shape2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <random>
#include <string>

using namespace engine;

namespace {
const Vector2 kX{1.0f, 0.0f};
constexpr auto kV = CapsuleDirection2D::Vertical;
constexpr auto kH = CapsuleDirection2D::Horizontal;

struct Case {
  std::string name;
  Shape2D a;
  Shape2D b;
  bool overlap;
};

// A vertical capsule 1 wide and 3 tall at the origin: a segment from (0,-1) to (0,1), radius
// 0.5. Most cases test shapes against it.
Shape2D Probe() { return Shape2D::Capsule({0, 0}, {1, 3}, kV, kX); }
}  // namespace

// The numbers sit close to the limit on both sides. A circle of radius 0.45 meets the probe's side
// up to 0.5 + 0.45 = 0.95 from its axis, so x = 0.9 hits and 0.96 misses. For the cap, the box
// corner at (0.45, 1.45) is about 0.64 from the segment's end (0, 1), outside radius 0.5, while
// the one at (0.3, 1.3) is about 0.42 away.
TEST(Shape2D, OverlapTable) {
  // Turning matters for the 0.6 box at x = 0.85: its half diagonal of about 0.42 brings a corner
  // to x = 0.43, inside the probe's 0.5, while unturned its side stops at 0.55.
  const Vector2 turned45 = Shape2D::AxisFromAngle(45.0f);
  const Case cases[] = {
      // capsule against circle
      {"circle beside the straight side", Probe(), Shape2D::Circle({0.9f, 0.5f}, 0.45f), true},
      {"circle just off the straight side", Probe(), Shape2D::Circle({0.96f, 0.5f}, 0.45f), false},
      {"circle on the rounded end", Probe(), Shape2D::Circle({0, 1.9f}, 0.45f), true},
      {"circle beyond the rounded end", Probe(), Shape2D::Circle({0, 2.0f}, 0.45f), false},
      {"circle off the end, diagonal", Probe(), Shape2D::Circle({0.7f, 1.7f}, 0.2f), false},
      {"circle touching exactly", Probe(), Shape2D::Circle({1.0f, 0.0f}, 0.5f), true},
      {"circle inside", Probe(), Shape2D::Circle({0, 0}, 0.1f), true},
      // capsule against box
      {"box overlapping the side", Probe(), Shape2D::Box({1.0f, 0}, {1.2f, 0.2f}, kX), true},
      {"box clear of the side", Probe(), Shape2D::Box({1.2f, 0}, {1.2f, 0.2f}, kX), false},
      // The box's corner lies inside the capsule's bounding rectangle but outside its round cap.
      {"box corner in the cap's empty corner", Probe(),
       Shape2D::Box({0.75f, 1.75f}, {0.6f, 0.6f}, kX), false},
      {"box corner reaching into the cap", Probe(), Shape2D::Box({0.6f, 1.6f}, {0.6f, 0.6f}, kX),
       true},
      {"box containing the capsule", Probe(), Shape2D::Box({0, 0}, {10, 10}, kX), true},
      {"thin box crossing the capsule", Probe(), Shape2D::Box({0, 0}, {4, 0.01f}, kX), true},
      {"rotated box reaching in with a corner", Probe(),
       Shape2D::Box({0.85f, 0}, {0.6f, 0.6f}, turned45), true},
      {"same box unrotated stays clear", Probe(), Shape2D::Box({0.85f, 0}, {0.6f, 0.6f}, kX),
       false},
      // capsule against capsule
      {"parallel capsules side by side", Probe(), Shape2D::Capsule({0.9f, 0}, {1, 3}, kV, kX),
       true},
      {"parallel capsules apart", Probe(), Shape2D::Capsule({1.1f, 0}, {1, 3}, kV, kX), false},
      {"horizontal capsule across", Probe(), Shape2D::Capsule({0, 0}, {4, 0.2f}, kH, kX), true},
      {"horizontal capsule over the top", Probe(), Shape2D::Capsule({0, 1.55f}, {4, 0.2f}, kH, kX),
       true},
      {"horizontal capsule above the top", Probe(),
       Shape2D::Capsule({0, 1.75f}, {4, 0.2f}, kH, kX), false},
      {"end caps meeting", Probe(), Shape2D::Capsule({0, 3.0f}, {1, 3}, kV, kX), true},
      {"end caps apart", Probe(), Shape2D::Capsule({0, 3.1f}, {1, 3}, kV, kX), false},
      // A capsule turned 90 degrees lies along x.
      {"turned capsule reaches sideways", Shape2D::Capsule({0, 0}, {1, 3}, kV, Vector2{0, 1}),
       Shape2D::Circle({1.9f, 0}, 0.45f), true},
      // A capsule shorter than wide is a circle as wide as it.
      {"stubby capsule is a circle", Shape2D::Capsule({0, 0}, {2, 1}, kV, kX),
       Shape2D::Circle({0, 1.4f}, 0.45f), true},
      {"stubby capsule is not a box", Shape2D::Capsule({0, 0}, {2, 1}, kV, kX),
       Shape2D::Circle({0.95f, 0.95f}, 0.3f), false},
      // other pairs
      {"boxes overlapping", Shape2D::Box({0, 0}, {2, 2}, kX), Shape2D::Box({1.9f, 0}, {2, 2}, kX),
       true},
      {"boxes apart", Shape2D::Box({0, 0}, {2, 2}, kX), Shape2D::Box({2.1f, 0}, {2, 2}, kX), false},
      {"diamond between boxes' corners", Shape2D::Box({0, 0}, {2, 2}, turned45),
       Shape2D::Box({1.8f, 1.8f}, {2, 2}, kX), false},
      {"circles overlapping", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({1.5f, 0}, 0.6f), true},
      {"circles apart", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({1.7f, 0}, 0.6f), false},
  };
  // Both orders are asked because the answer must not depend on which shape comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

TEST(Shape2D, BoundsFollowTheShape) {
  const Shape2D cap = Shape2D::Capsule({1, 2}, {1, 3}, kV, kX);
  EXPECT_FLOAT_EQ(cap.bounds.min.x, 0.5f);
  EXPECT_FLOAT_EQ(cap.bounds.max.y, 3.5f);
  // A square of side 2 turned by 45 degrees reaches out by its half diagonal, the root of 2. The
  // tolerance allows for rounding in the turned axis.
  const Shape2D box = Shape2D::Box({0, 0}, {2, 2}, Shape2D::AxisFromAngle(45.0f));
  EXPECT_NEAR(box.bounds.max.x, std::sqrt(2.0f), 1e-5f);
  // Negative sizes count as positive.
  const Shape2D neg = Shape2D::Box({0, 0}, {-2, -4}, kX);
  EXPECT_FLOAT_EQ(neg.bounds.max.y, 2.0f);
}

TEST(Shape2D, NonFiniteShapesOverlapNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The box covers the origin generously, so the infinite circle would overlap it if it were not
  // rejected as non-finite.
  const Shape2D big = Shape2D::Box({0, 0}, {100, 100}, kX);
  EXPECT_FALSE(Overlap(Shape2D::Circle({nan, 0}, 1), big));
  EXPECT_FALSE(Overlap(Shape2D::Circle({0, 0}, inf), big));
  EXPECT_FALSE(Overlap(Shape2D::Capsule({0, 0}, {1, nan}, kV, kX), big));
  EXPECT_FALSE(Overlap(big, Shape2D::Box({0, inf}, {1, 1}, kX)));
  EXPECT_FALSE(Shape2D::Circle({nan, 0}, 1).valid);
}

namespace {
// The sign tells on which side of direction a the vector b lies; zero means they are parallel.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The segment distance as it stood before segments along one axis were let off the crossing
// test: every shortcut in Overlap must give its answers, bit for bit.
float DistanceSqAlwaysTestingCrossings(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2) {
  const Vector2 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector2::Dot(d1, d1), e = Vector2::Dot(d2, d2), f = Vector2::Dot(d2, r);
  // Compared with squared lengths, so a segment up to about 1e-6 long counts as a point; this also
  // keeps the divisions below away from zero.
  constexpr float kTiny = 1e-12f;
  if (a > kTiny && e > kTiny) {
    // Segments cross when each has its ends strictly on opposite sides of the other. For
    // (-1,0)-(1,0) and (0,-1)-(0,1), o1 and o2 are -2 and 2, o3 and o4 are 2 and -2, so the
    // distance is exactly 0. Touching or collinear segments give a zero and go on to the
    // closest-point search.
    const float o1 = Cross(d1, p2 - p1), o2 = Cross(d1, q2 - p1);
    const float o3 = Cross(d2, p1 - p2), o4 = Cross(d2, q1 - p2);
    if (((o1 > 0.0f && o2 < 0.0f) || (o1 < 0.0f && o2 > 0.0f)) && ((o3 > 0.0f && o4 < 0.0f) || (o3 < 0.0f && o4 > 0.0f)))
      return 0.0f;
  }
  float s = 0.0f, t = 0.0f;
  if (a <= kTiny && e <= kTiny) return Vector2::Dot(r, r);
  if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector2::Dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector2::Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments make denom vanish; any s will do as a start, since t is derived from it
      // and s is corrected if t leaves its range.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is pinned to an end, s must be found again for that end. For (0,0)-(1,0) and
      // (2,1)-(3,1), s = 0 gives t = -2; t becomes 0 and s becomes 1, so the squared distance is
      // 2.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vector2 d = (p1 + d1 * s) - (p2 + d2 * t);
  return Vector2::Dot(d, d);
}

// Rejects invalid shapes and disjoint bounds first, then reduces each remaining pair to distances
// between segments.
bool ReferenceOverlap(const Shape2D& a, const Shape2D& b) {
  if (!a.valid || !b.valid || !a.bounds.Overlaps(b.bounds)) return false;
  if (a.kind == Shape2D::Kind::Box && b.kind == Shape2D::Kind::Box) return Overlap(a, b);
  const Shape2D& round = a.kind == Shape2D::Kind::Round ? a : b;
  const Shape2D& other = a.kind == Shape2D::Kind::Round ? b : a;
  if (other.kind == Shape2D::Kind::Round) {
    // Circles and capsules are both a segment widened by a radius, so they meet when the segments
    // are no further apart than the radii together.
    const float r = round.radius + other.radius;
    return DistanceSqAlwaysTestingCrossings(round.p0, round.p1, other.p0, other.p1) <= r * r;
  }
  // Moves points into the box's own frame, where its sides lie along the axes. Turning and
  // shifting keep lengths, so the radius still applies unchanged.
  auto local = [&other](Vector2 p) {
    const Vector2 d = p - other.center;
    return Vector2{Vector2::Dot(d, other.axisX), Vector2::Dot(d, other.axisY)};
  };
  const Vector2 p = local(round.p0), q = local(round.p1), h = other.half;
  auto inside = [&h](Vector2 v) { return std::fabs(v.x) <= h.x && std::fabs(v.y) <= h.y; };
  // The distance to the sides alone would miss a segment deep inside: the probe in a 10 by 10 box
  // is 4 from the nearest side, with a radius of only 0.5.
  if (inside(p) || inside(q)) return true;
  // The corners go round in order, so each one and the next, wrapping after the last, form a side.
  const Vector2 c[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i)
    if (DistanceSqAlwaysTestingCrossings(p, q, c[i], c[(i + 1) % 4]) <= round.radius * round.radius) return true;
  return false;
}
}  // namespace

// Unturned capsules, segments and boxes, on a coarse lattice (so that shapes touch, line up and
// share ends) and anywhere, some turned a little or a quarter: Overlap answers as the full test
// does.
TEST(Shape2D, SegmentsAlongOneAxisAnswerAsTheFullTest) {
  // The fixed seed makes a reported case number repeatable with the same standard library.
  std::mt19937 rng(5);
  // Times 0.25 this spans -3 to 3, like the free values. Multiples of 0.25 are exact in a float,
  // so shapes can touch without rounding.
  std::uniform_int_distribution<int> lattice(-12, 12);
  std::uniform_real_distribution<float> anywhere(-3.0f, 3.0f);
  // The half-degree axis is nearly but not quite aligned, so a shortcut meant for aligned segments
  // must not take it.
  const Vector2 axes[] = {kX, {0.0f, 1.0f}, {-1.0f, 0.0f}, Shape2D::AxisFromAngle(0.5f), Shape2D::AxisFromAngle(30.0f)};
  auto value = [&](bool onLattice) { return onLattice ? 0.25f * static_cast<float>(lattice(rng)) : anywhere(rng); };
  // Capsules of no width are bare segments: where they cross, only the crossing test answers.
  auto shape = [&](int kind, bool onLattice, Vector2 axis) {
    // Braces evaluate left to right, which keeps the order of random draws fixed.
    const Vector2 at{value(onLattice), value(onLattice)};
    Vector2 size{std::fabs(value(onLattice)) + 0.25f, std::fabs(value(onLattice)) + 0.25f};
    // Happens for 6 of the 25 lattice values. It flattens a capsule's width or a box's height;
    // circles read only size.x and are unaffected.
    if (lattice(rng) < -6) (kind == 0 ? size.x : size.y) = 0.0f;
    switch (kind) {
      case 0: return Shape2D::Capsule(at, size, kV, axis);
      case 1: return Shape2D::Capsule(at, size, kH, axis);
      case 2: return Shape2D::Circle(at, size.x * 0.5f);
      default: return Shape2D::Box(at, size, axis);
    }
  };
  int overlapping = 0;
  for (int n = 0; n < 200000; ++n) {
    const bool onLattice = n % 2 == 0;
    // The differing divisors vary kinds and axes against each other. Case 100 pairs an unturned
    // vertical capsule with a horizontal one turned 30 degrees.
    const Shape2D a = shape(n % 4, onLattice, axes[(n / 4) % 5]);
    const Shape2D b = shape((n / 3) % 4, onLattice, axes[(n / 7) % 5]);
    const bool want = ReferenceOverlap(a, b);
    ASSERT_EQ(Overlap(a, b), want) << "case " << n;
    ASSERT_EQ(Overlap(b, a), want) << "case " << n << " swapped";
    ASSERT_EQ(Overlap(a, a), ReferenceOverlap(a, a)) << "case " << n << " against itself";
    overlapping += want;
  }
  // Guards against a run that agrees only because hardly anything met: at least a tenth of the
  // pairs must overlap.
  EXPECT_GT(overlapping, 20000);
}

// A round shape against its own copy (other radii too): as the full test answers, also where
// the segment is so long that its squared length overflows (the full test then says no).
TEST(Shape2D, RoundShapesAgainstThemselvesAnswerAsTheFullTest) {
  // Squared, 1e19 still fits a float and 2e19 does not, so the two stand on either side of the
  // overflow.
  const float lengths[] = {0.0f, 1e-7f, 1.0f, 3e5f, 1e18f, 1e19f, 2e19f, 1e30f, 3e38f};
  const Vector2 axes[] = {kX, {0.0f, 1.0f}, Shape2D::AxisFromAngle(33.0f)};
  for (float length : lengths) {
    for (const Vector2& axis : axes) {
      for (const Vector2 at : {Vector2{0.0f, 0.0f}, Vector2{-2.5f, 7.0f}, Vector2{1e20f, -3e18f}}) {
        const Shape2D a = Shape2D::Capsule(at, {length, 0.5f}, kH, axis);
        Shape2D wider = a;
        // Only the radius changes; the bounds stay those of a, and both tests read the same ones.
        wider.radius = 2.0f;
        const Shape2D none = Shape2D::Capsule(at, {length, 0.0f}, kH, axis);  // radius 0
        // The list needs a single pointer type, and wider is not const, hence the cast.
        for (const Shape2D* b : {&a, static_cast<const Shape2D*>(&wider), &none})
          EXPECT_EQ(Overlap(*b, *b), ReferenceOverlap(*b, *b)) << length << " at " << at.x;
        EXPECT_EQ(Overlap(a, wider), ReferenceOverlap(a, wider)) << length << " at " << at.x;
      }
    }
  }
}
