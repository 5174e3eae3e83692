#include "engine/physics2d/shape2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

TEST(Shape2D, OverlapTable) {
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
  for (const Case& c : cases) {
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

TEST(Shape2D, BoundsFollowTheShape) {
  const Shape2D cap = Shape2D::Capsule({1, 2}, {1, 3}, kV, kX);
  EXPECT_FLOAT_EQ(cap.bounds.min.x, 0.5f);
  EXPECT_FLOAT_EQ(cap.bounds.max.y, 3.5f);
  const Shape2D box = Shape2D::Box({0, 0}, {2, 2}, Shape2D::AxisFromAngle(45.0f));
  EXPECT_NEAR(box.bounds.max.x, std::sqrt(2.0f), 1e-5f);
  // Negative sizes count as positive.
  const Shape2D neg = Shape2D::Box({0, 0}, {-2, -4}, kX);
  EXPECT_FLOAT_EQ(neg.bounds.max.y, 2.0f);
}

TEST(Shape2D, NonFiniteShapesOverlapNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Shape2D big = Shape2D::Box({0, 0}, {100, 100}, kX);
  EXPECT_FALSE(Overlap(Shape2D::Circle({nan, 0}, 1), big));
  EXPECT_FALSE(Overlap(Shape2D::Circle({0, 0}, inf), big));
  EXPECT_FALSE(Overlap(Shape2D::Capsule({0, 0}, {1, nan}, kV, kX), big));
  EXPECT_FALSE(Overlap(big, Shape2D::Box({0, inf}, {1, 1}, kX)));
  EXPECT_FALSE(Shape2D::Circle({nan, 0}, 1).valid);
}
