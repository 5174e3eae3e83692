/*
 * Evaluates curves on, between and outside their keys against known values, then checks that added
 * keys stay in time order with one key for each time.
 */
#include "engine/tweening/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurveTest, ShapesBetweenAndOutsideTheKeys) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  struct Case {
    const AnimationCurve* curve;
    float t, expected;
  };
  // The smoothstep 3t^2 - 2t^3 at 0.25 gives 0.1875 - 0.03125 = 0.15625.
  const Case cases[] = {
      {&line, 0.5f, 1.0f},  {&line, 1.0f, 2.0f},      {&line, 2.0f, 4.0f},
      {&line, -1.0f, 0.0f}, {&line, 3.0f, 4.0f},       // held outside the keys
      {&ease, 0.5f, 0.5f},  {&ease, 0.25f, 0.15625f},  // smoothstep: flat at the ends
      {&ease, NAN, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-6f) << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);
}

TEST(AnimationCurveTest, KeysStayOrderedAndAKeyAtTheSameTimeReplaces) {
  AnimationCurve c{Keyframe(1, 10), Keyframe(0, 0)};
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_EQ(c.AddKey(Keyframe(0.5f, 3)), 1);
  // AddKey returns the key's index. Replacing the key at 0.5 gives 1 again, and the length stays
  // 3.
  EXPECT_EQ(c.AddKey(Keyframe(0.5f, 4)), 1);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 4.0f);
}

}  // namespace
