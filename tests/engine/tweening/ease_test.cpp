/*
 * Runs a table of eases at the start, middle and end and with progress out of range, then looks
 * for a jump halfway through four in-out curves.
 */
#include "engine/tweening/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::ApplyEase;
using engine::Ease;

namespace {

TEST(EaseTest, StartMiddleEnd) {
  struct Case {
    Ease ease;
    float middle;
  };
  // An Out ease mirrors its In ease, so the middles add up to 1: OutCubic is 1 - 0.125 and OutBack
  // is 1 + 0.0876975.
  const Case cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
      {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},     {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
      {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    const int id = static_cast<int>(c.ease);
    EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f) << id;
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.middle, 1e-5f) << id;
    EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f) << id;
    // Progress outside 0..1 is clamped.
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f) << id;
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f) << id;
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through.
    EXPECT_EQ(ApplyEase(c.ease, NAN), 0.0f) << id;
  }
  // The in-out curves are continuous at the middle.
  for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack, Ease::InOutSine})
    EXPECT_NEAR(ApplyEase(e, 0.4999f), ApplyEase(e, 0.5001f), 2e-3f);  // steep, but no jump
}

}  // namespace
