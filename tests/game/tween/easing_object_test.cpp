/*
 * Compares twenty easing curves with tabulated values and checks their end points, their overshoot
 * and the effect of their shape parameters. A curve is a plain function called with start, end,
 * time, duration and two shape parameters, whose defaults come from DefaultParam. One table of
 * names, functions and expected values feeds several tests, and its row order has to match the
 * numbering of EasingType. The lookup from type to function is checked as well, including numbers
 * outside its range.
 */
#include "game/tween/easing_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/tween/simple_tweener_ex.h"

namespace {

// One row per curve. The name labels failures and also selects the curves with unusual end values
// in the end point test, so changing it there changes which check applies.
struct EasingCase {
  const char* name;
  EasingFunction fn;
  // From 2 to 6 over 2 s, at 0, 0.5, 1, 1.5 and 2 s, with the default shape parameters.
  float expected[5];
};

// Reference values worked out independently in double precision.
const std::vector<EasingCase> kTable = {
    {"LinearEasing", &EasingObject::LinearEasing, {2, 3, 4, 5, 6}},
    {"LinearEasingInOut", &EasingObject::LinearEasingInOut, {2, 3, 4, 3, 2}},
    {"QuadEasingIn", &EasingObject::QuadEasingIn, {2, 2.25f, 3, 4.25f, 6}},
    {"QuadEasingOut", &EasingObject::QuadEasingOut, {2, 3.75f, 5, 5.75f, 6}},
    {"QuadEasingInOut", &EasingObject::QuadEasingInOut, {2, 2.5f, 4, 5.5f, 6}},
    {"CircEasingIn", &EasingObject::CircEasingIn, {2, 2.127017f, 2.535898f, 3.354249f, 6}},
    {"CircEasingOut", &EasingObject::CircEasingOut, {2, 4.645751f, 5.464102f, 5.872983f, 6}},
    {"CircEasingInOut", &EasingObject::CircEasingInOut, {2, 2.267949f, 4, 5.732051f, 6}},
    {"ExpoEasingIn", &EasingObject::ExpoEasingIn, {2.003906f, 2.022097f, 2.125f, 2.707107f, 6}},
    {"ExpoEasingOut", &EasingObject::ExpoEasingOut, {2, 5.292893f, 5.875f, 5.977903f, 5.996094f}},
    {"ExpoEasingInOut",
     &EasingObject::ExpoEasingInOut,
     {2.001953f, 2.0625f, 4, 5.9375f, 5.998047f}},
    {"ElasticEasingIn", &EasingObject::ElasticEasingIn, {2, 1.977903f, 1.9375f, 2.353553f, 6}},
    {"ElasticEasingOut", &EasingObject::ElasticEasingOut, {2, 5.646447f, 6.0625f, 6.022097f, 6}},
    {"ElasticEasingInOut", &EasingObject::ElasticEasingInOut, {2, 1.96875f, 4, 6.03125f, 6}},
    {"BackEasingIn", &EasingObject::BackEasingIn, {2, 1.743454f, 1.64921f, 2.730361f, 6}},
    {"BackEasingOut", &EasingObject::BackEasingOut, {2, 5.269639f, 6.35079f, 6.256546f, 6}},
    {"BackEasingInOut", &EasingObject::BackEasingInOut, {2, 1.601273f, 4, 6.398727f, 6}},
    {"BounceEasingIn", &EasingObject::BounceEasingIn, {2, 2.109375f, 2.9375f, 4.109375f, 6}},
    {"BounceEasingOut", &EasingObject::BounceEasingOut, {2, 3.890625f, 5.0625f, 5.890625f, 6}},
    {"BounceEasingInOut", &EasingObject::BounceEasingInOut, {2, 2.46875f, 4, 5.53125f, 6}},
};

TEST(EasingObjectTest, TableAtStartQuartersMiddleAndEnd) {
  // A later test indexes the table with type numbers 0 to 19, so a missing row has to be noticed
  // here.
  ASSERT_EQ(kTable.size(), 20u);
  const float times[5] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
  for (const EasingCase& c : kTable) {
    // The defaults matter for the elastic and back curves: with (0, 0) an elastic curve takes a
    // different period and gives other values.
    const auto [p1, p2] = EasingObject::DefaultParam(c.fn);
    // For QuadEasingIn at 0.5 s of 2 s the time fraction is 0.25, its square is 0.0625, and 2 + 4
    // * 0.0625 gives the 2.25 of the table.
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(c.fn(2.0f, 6.0f, times[i], 2.0f, p1, p2), c.expected[i], 2e-5f)
          << c.name << " at " << times[i] << " s";
  }
}

TEST(EasingObjectTest, UnitTweenStartsAndEndsExactlyExceptTheDocumentedCurves) {
  for (const EasingCase& c : kTable) {
    const std::string name = c.name;
    const auto [p1, p2] = EasingObject::DefaultParam(c.fn);
    const float first = c.fn(0.0f, 1.0f, 0.0f, 1.0f, p1, p2);
    const float last = c.fn(0.0f, 1.0f, 1.0f, 1.0f, p1, p2);
    if (name == "ExpoEasingIn") {
      // At time 0 the factor is 2 to the power of -10. A power of two gets small but does not
      // reach 0, so the curve starts slightly above its start value.
      EXPECT_FLOAT_EQ(first, 1.0f / 1024.0f);
    } else if (name == "ExpoEasingInOut") {
      // Each half of an InOut curve covers half of the change, so the gap at the start is halved
      // too.
      EXPECT_FLOAT_EQ(first, 1.0f / 2048.0f);
    } else {
      EXPECT_NEAR(first, 0.0f, 1e-6f) << name;
    }
    if (name == "ExpoEasingOut") {
      // The Out curve mirrors the In curve, so the same gap of 1/1024 is left at the end.
      EXPECT_FLOAT_EQ(last, 1023.0f / 1024.0f);
    } else if (name == "ExpoEasingInOut") {
      EXPECT_FLOAT_EQ(last, 2047.0f / 2048.0f);
    } else if (name == "LinearEasingInOut") {
      // This curve runs up and back down, so it ends at the start value.
      EXPECT_NEAR(last, 0.0f, 1e-6f);
    } else {
      EXPECT_NEAR(last, 1.0f, 1e-6f) << name;
    }
  }
}

// The table follows the same rule: from 2 to 6 over 2 s the peak is 2 + 4 / 2 = 4, not 6.
TEST(EasingObjectTest, LinearInOutPeaksAtChangeOverDuration) {
  // The division by the duration comes after the halving: over 2 s the peak is 0.5.
  EXPECT_FLOAT_EQ(EasingObject::LinearEasingInOut(0, 1, 1.0f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(EasingObject::LinearEasingInOut(0, 1, 2.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(EasingObject::LinearEasingInOut(0, 1, 0.5f, 1.0f), 1.0f);
}

TEST(EasingObjectTest, BackCurvesUndershootAndOvershootByAboutATenth) {
  float lowest = 1.0f;
  float highest = 0.0f;
  // The extreme points do not fall on the quarters used in the table, so the curve is sampled at
  // 1001 points and the tolerance leaves room for the gaps between them.
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    lowest = std::min(lowest, EasingObject::BackEasingIn(0, 1, t, 1, 1.70158f, 0));
    highest = std::max(highest, EasingObject::BackEasingOut(0, 1, t, 1, 1.70158f, 0));
  }
  EXPECT_NEAR(lowest, -0.1f, 1e-3f);
  EXPECT_NEAR(highest, 1.1f, 1e-3f);
}

TEST(EasingObjectTest, ElasticShapeParameters) {
  struct Case {
    EasingFunction fn;
    // A row lists the duration and the shape parameters before the time, while the call below
    // passes the time before the duration.
    float s, e, d, p1, p2, t, expected;
    const char* what;
  };
  // The first row by hand: amplitude 2 for a change of 1 gives a phase of asin(1/2), a twelfth of
  // the period 0.3, so 0.025. At half time the sine is then 1, and the result is -(2 * 2^-5) =
  // -0.0625.
  const Case cases[] = {
      // An amplitude above the change takes the arcsine phase; period 0 means 0.3 (0.45 for
      // InOut) of the duration.
      {&EasingObject::ElasticEasingIn, 0, 1, 1, 2, 0, 0.5f, -0.0625f, "In, amplitude 2"},
      {&EasingObject::ElasticEasingOut, 0, 1, 1, 2, 0, 0.25f, 0.6464466f, "Out, amplitude 2"},
      {&EasingObject::ElasticEasingInOut, 0, 1, 1, 2, 0, 0.25f, 0.02936539f, "InOut, amp 2"},
      {&EasingObject::ElasticEasingIn, 0, 1, 2, 0, 0, 1.5f, 0.08838835f, "In, no parameters"},
      {&EasingObject::ElasticEasingOut, 0, 1, 2, 0, 0, 0.5f, 0.9116117f, "Out, no parameters"},
      {&EasingObject::ElasticEasingInOut, 0, 1, 2, 0, 0, 0.5f, 0.01196944f, "InOut, none"},
      // A falling tween (change below 0) replaces the too small amplitude as well.
      {&EasingObject::ElasticEasingIn, 1, 0, 1, 0.1f, 0.12f, 0.75f, 0.8469069f, "In, falling"},
      {&EasingObject::ElasticEasingOut, 1, 0, 1, 0.1f, 0.12f, 0.25f, 0.1530931f, "Out, falling"},
      {&EasingObject::ElasticEasingInOut, 1, 0, 1, 0.1f, 0.12f, 0.25f, 0.9921875f, "InOut, fall"},
  };
  // In and Out mirror each other: the two falling rows give 0.8469069 and 0.1530931, which add up
  // to 1.
  for (const Case& c : cases)
    EXPECT_NEAR(c.fn(c.s, c.e, c.t, c.d, c.p1, c.p2), c.expected, 2e-5f) << c.what;
}

TEST(EasingObjectTest, DefaultParametersAndTypeTable) {
  using Type = SimpleTweenerEx::EasingType;
  struct Case {
    Type type;
    EasingFunction fn;
    float p1, p2;
  };
  const Case cases[] = {
      {Type::LinearEasing, &EasingObject::LinearEasing, 0, 0},
      {Type::QuadEasingInOut, &EasingObject::QuadEasingInOut, 0, 0},
      {Type::ExpoEasingOut, &EasingObject::ExpoEasingOut, 0, 0},
      {Type::ElasticEasginIn, &EasingObject::ElasticEasingIn, 0.1f, 0.12f},
      {Type::ElasticEasginOut, &EasingObject::ElasticEasingOut, 0.1f, 0.12f},
      {Type::ElasticEasginInOut, &EasingObject::ElasticEasingInOut, 0.1f, 0.12f},
      {Type::BackEasginIn, &EasingObject::BackEasingIn, 1.70158f, 0},
      {Type::BackEasginOut, &EasingObject::BackEasingOut, 1.70158f, 0},
      {Type::BackEasginInOut, &EasingObject::BackEasingInOut, 1.70158f, 0},
      {Type::BounceEasingInOut, &EasingObject::BounceEasingInOut, 0, 0},
  };
  for (const Case& c : cases) {
    // Function pointers are compared here, so the lookup has to return the very function of the
    // row and not a wrapper around it.
    EXPECT_EQ(SimpleTweenerEx::GetEasingFunction(c.type), c.fn) << static_cast<int>(c.type);
    const auto [p1, p2] = EasingObject::DefaultParam(c.fn);
    // The parameters are stored constants with no arithmetic applied, so exact comparison is
    // right.
    EXPECT_EQ(p1, c.p1);
    EXPECT_EQ(p2, c.p2);
  }
  // The six entries are the three elastic and the three back curves. The other fourteen curves
  // have no entry and get (0, 0).
  EXPECT_EQ(EasingObject::DEF_PARAM.size(), 6u);
  // Each type in order names the table's functions.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(SimpleTweenerEx::GetEasingFunction(static_cast<Type>(i)), kTable[i].fn) << i;
  // An enum can be cast from any int, so numbers above and below the table must give null and not
  // an access outside it. SimpleTweenerEx turns this null into linear easing.
  EXPECT_EQ(SimpleTweenerEx::GetEasingFunction(static_cast<Type>(25)), nullptr);
  EXPECT_EQ(SimpleTweenerEx::GetEasingFunction(static_cast<Type>(-1)), nullptr);
  // A function that is not in the map, or a closure, gets (0, 0).
  EasingPosition closure = [](float s, float, float, float, float, float) { return s; };
  EXPECT_EQ(EasingObject::DefaultParam(closure), (std::pair<float, float>{0.0f, 0.0f}));
  // Wrapping a plain function in an EasingPosition must not lose its defaults: the lookup still
  // has to find the function inside the wrapper.
  EXPECT_EQ(EasingObject::DefaultParam(EasingPosition(&EasingObject::BackEasingOut)).first,
            1.70158f);
}

}  // namespace
