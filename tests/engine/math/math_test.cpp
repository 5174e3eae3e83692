/*
 * Checks rounding, rotations in degrees and HTML colour parsing, using tolerances where
 * trigonometry makes the results inexact.
 */
#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

using namespace engine;

TEST(MathTest, RoundHalfToEvenAndEuler) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  Vector3 e = Quaternion::Euler(0, 0, 90).eulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 1e-3f);
  Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
  EXPECT_NEAR(r.y, 1.0f, 1e-5f);
  Vector3 e2 = Quaternion::Euler(30, 45, 60).eulerAngles();
  EXPECT_NEAR(e2.x, 30.0f, 1e-2f);
  EXPECT_NEAR(e2.y, 45.0f, 1e-2f);
  EXPECT_NEAR(e2.z, 60.0f, 1e-2f);
}

TEST(MathTest, QuaternionLerpTakesTheShortArc) {
  Quaternion a = Quaternion::Euler(0, 0, 10);
  Quaternion b = Quaternion::Euler(0, 0, 350);
  Vector3 mid = Quaternion::Lerp(a, b, 0.5f).eulerAngles();
  // The two angles are 20 degrees apart through 0. A result just under 360 is folded to a small
  // negative number before comparing.
  EXPECT_NEAR(mid.z < 180 ? mid.z : mid.z - 360, 0.0f, 1e-3f);
  // A factor above 1 is clamped to 1.
  EXPECT_EQ(Quaternion::Lerp(a, b, 2.0f).eulerAngles().z, Quaternion::Lerp(a, b, 1.0f).eulerAngles().z);
}

TEST(MathTest, HtmlColours) {
  Color c = Color::white();
  EXPECT_TRUE(Color::TryParseHtmlString("#FF8000", c));
  EXPECT_EQ(c.R8(), 255);
  EXPECT_EQ(c.G8(), 128);
  EXPECT_EQ(c.B8(), 0);
  // Short forms double each digit: 8 becomes 0x88, which is 136.
  EXPECT_TRUE(Color::TryParseHtmlString("#0f08", c));
  EXPECT_EQ(c.A8(), 136);
  Color keep = Color::white();
  EXPECT_FALSE(Color::TryParseHtmlString("#12345", keep));
  // A failed parse leaves the output colour untouched.
  EXPECT_EQ(keep, Color::white());
  EXPECT_TRUE(Color::TryParseHtmlString("Red", keep));
  EXPECT_EQ(keep, Color::red());
}
