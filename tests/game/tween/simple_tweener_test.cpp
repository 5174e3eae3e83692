/*
 * Steps tweeners by hand with chosen time deltas and checks the factor they produce, their end,
 * loops, delays, callbacks and the values derived from them. Reset arms a tweener, and Update
 * advances it and stores the eased factor in LastLerp. Completed is a query with a side effect:
 * asking after the last pass closes the tween and, in SimpleTweenerEx, raises the callback.
 * TweenLerp and SimpleTween build on this and turn the factor into a value between two end points.
 */
#include "game/tween/simple_tweener.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "game/tween/simple_tween.h"
#include "game/tween/simple_tweener_ex.h"
#include "game/tween/tween_lerp.h"

using engine::AnimationCurve;
using engine::Color;
using engine::Keyframe;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(SimpleTweenerTest, NewTweenerIsCompletedUntilReset) {
  SimpleTweener t;
  EXPECT_TRUE(t.Completed());
  EXPECT_EQ(t.tweenCount, 1);
  EXPECT_EQ(t.loopType, TweenLoopType::Default);
  EXPECT_FALSE(t.Playing());
  // The duration is 0 at this point, so the normalised time has to be a fixed 1 and cannot come
  // from dividing by it.
  EXPECT_EQ(t.Normalized(), 1.0f);
  t.Update(0.5f);  // nothing to do, and no easing to call
  EXPECT_EQ(t.LastLerp, 0.0f);
}

TEST(SimpleTweenerTest, ThreeUpdatesOfAOneSecondTweenAndTheQueryThatEndsIt) {
  SimpleTweener t;
  t.Reset(1.0f, &EasingObject::QuadEasingIn);
  EXPECT_TRUE(t.Playing());
  t.Update(0.4f);
  // QuadEasingIn squares the time: 0.4 gives 0.16, and 0.8 after the next update gives 0.64.
  EXPECT_NEAR(t.LastLerp, 0.16f, 1e-6f);
  t.Update(0.4f);
  EXPECT_NEAR(t.LastLerp, 0.64f, 1e-6f);
  EXPECT_FALSE(t.Completed());
  t.Update(0.4f);
  EXPECT_FLOAT_EQ(t.LastLerp, 1.0f);  // the last update still produces the final factor
  // The end of the last pass is marked by setting elapsed to FLT_MAX, while the duration stays as
  // it was. This leaves a moment in which the final factor can be read before the tween is closed.
  EXPECT_EQ(t.elapsed, FLT_MAX);
  EXPECT_EQ(t.duration, 1.0f);
  EXPECT_TRUE(t.Completed());
  // The query itself has set the duration to 0. A second query then finds no duration left and
  // again answers true.
  EXPECT_EQ(t.duration, 0.0f);
  EXPECT_TRUE(t.Completed());
}

TEST(SimpleTweenerTest, CompletedRules) {
  struct Case {
    float duration, elapsed;
    bool completed;
    float durationAfter;
  };
  // Elapsed time past a positive duration completes the tween, and so does a duration of 0; both
  // leave the duration at 0. A negative duration does not complete, although elapsed 0 is past it.
  const Case cases[] = {
      {1.0f, 0.5f, false, 1.0f},   {1.0f, 1.0f, false, 1.0f},  // the pass end is not past
      {1.0f, FLT_MAX, true, 0.0f}, {0.0f, 0.0f, true, 0.0f},  {-1.0f, 0.0f, false, -1.0f},
  };
  for (const Case& c : cases) {
    SimpleTweener t;
    // The fields are written directly, without Reset, so that a negative duration and an elapsed
    // time exactly at the end can be tried.
    t.duration = c.duration;
    t.elapsed = c.elapsed;
    EXPECT_EQ(t.Completed(), c.completed) << c.duration << " " << c.elapsed;
    EXPECT_EQ(t.duration, c.durationAfter);
  }
}

// The factor after each update of a 1-second linear tween, with loops.
std::vector<float> Factors(TweenLoopType type, int count, const std::vector<float>& steps,
                           bool* completedAtEnd = nullptr) {
  SimpleTweener t;
  t.Reset(1.0f);
  // LoopType has to come after Reset, which puts the loop back to a single pass.
  t.LoopType(type, count);
  std::vector<float> out;
  for (float dt : steps) {
    // Asking before each update also closes a finished tween. Two passes of 1 s therefore give
    // four factors from five steps of 0.5 s, and the fifth step is not taken.
    if (t.Completed()) break;
    t.Update(dt);
    out.push_back(t.LastLerp);
  }
  if (completedAtEnd) *completedAtEnd = t.Completed();
  return out;
}

TEST(SimpleTweenerTest, LoopsAndYoyo) {
  bool done = false;
  // Yoyo, 2 passes: 0 → 1, then 1 → 0, then the tween completes.
  EXPECT_EQ(Factors(TweenLoopType::Yoyo, 2, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, &done),
            (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(done);
  // Default, 2 passes: each pass again from the start.
  EXPECT_EQ(Factors(TweenLoopType::Default, 2, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, &done),
            (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
  EXPECT_TRUE(done);
  // Time beyond the end of a pass is dropped, not carried into the next one.
  EXPECT_EQ(Factors(TweenLoopType::Default, 3, {0.7f, 0.7f, 0.7f}),
            (std::vector<float>{0.7f, 1.0f, 0.7f}));
  // A count of 0 or less runs practically without end.
  for (int count : {0, -3}) {
    SimpleTweener t;
    t.Reset(1.0f);
    t.LoopType(TweenLoopType::Yoyo, count);
    EXPECT_EQ(t.tweenCount, INT_MAX);
    // A hundred updates of 0.5 s finish 50 passes of 1 s, and each of them takes one off the
    // count. That is why INT_MAX - 50 is left.
    for (int i = 0; i < 100; ++i) t.Update(0.5f);
    EXPECT_FALSE(t.Completed());
    EXPECT_EQ(t.tweenCount, INT_MAX - 50);
  }
  // Reset clears the loop and the delay.
  SimpleTweener t;
  t.Reset(1.0f);
  t.LoopType(TweenLoopType::Yoyo, 4);
  t.Delay(2.0f);
  t.Reset(1.0f);
  EXPECT_EQ(t.tweenCount, 1);
  EXPECT_EQ(t.loopType, TweenLoopType::Default);
  EXPECT_EQ(t.delay, 0.0f);
}

TEST(SimpleTweenerTest, DelayIsWaitedOutFirstAndTheRemainderCounts) {
  SimpleTweener t;
  t.Reset(1.0f);
  t.Delay(0.5f);
  // Of the 0.7 s, 0.5 s pays off the delay and 0.2 s moves the tween. This differs from the end of
  // a pass, where surplus time is lost.
  t.Update(0.7f);
  EXPECT_NEAR(t.elapsed, 0.2f, 1e-6f);
  EXPECT_NEAR(t.LastLerp, 0.2f, 1e-6f);

  t.Reset(1.0f);
  t.Delay(0.5f);
  t.Update(0.3f);
  EXPECT_EQ(t.elapsed, 0.0f);
  EXPECT_NEAR(t.delay, 0.2f, 1e-6f);
  // The first 0.3 s left 0.2 s of delay. This step pays that off and passes the remaining 0.1 s to
  // the tween.
  t.Update(0.3f);
  EXPECT_NEAR(t.elapsed, 0.1f, 1e-6f);
  EXPECT_EQ(t.delay, 0.0f);
}

TEST(SimpleTweenerTest, ReverseEvaluatesFromTheEnd) {
  SimpleTweener t;
  t.Reset(1.0f, &EasingObject::QuadEasingIn);
  t.Reverse = true;
  // Reverse mirrors the time and not the result: mirroring the result would give 1 - 0.0625 =
  // 0.9375.
  t.Update(0.25f);
  EXPECT_NEAR(t.LastLerp, 0.5625f, 1e-6f);  // QuadIn at 0.75
}

TEST(SimpleTweenerTest, InterpolationFunctions) {
  // The fraction is cut off, 9.9 to 9, so the end value is reached at factor 1 and not just before
  // it.
  EXPECT_EQ(SimpleTweener::IntLerp(0, 10, 0.99f), 9);
  EXPECT_EQ(SimpleTweener::IntLerp(0, -10, 0.99f), -9);  // toward zero
  EXPECT_EQ(SimpleTweener::IntLerp(10, 20, 1.0f), 20);
  // An overshooting factor on a huge range stays at the edge of the int range.
  EXPECT_EQ(SimpleTweener::IntLerp(0, INT_MAX, 1.1f), INT_MAX);
  // Converting a float outside the int range to int is undefined in C++, so the result has to be
  // limited before the cast.
  EXPECT_EQ(SimpleTweener::IntLerp(0, INT_MIN + 1, 1.1f), INT_MIN);
  // Back and elastic easings give factors above 1 or below 0, and their overshoot would vanish if
  // the factor were clamped here.
  EXPECT_FLOAT_EQ(SimpleTweener::FloatLerp(2, 4, 1.5f), 5.0f);  // not clamped
  EXPECT_EQ(SimpleTweener::Vector2Lerp({0, 2}, {2, 4}, 0.5f), Vector2(1, 3));
  EXPECT_EQ(SimpleTweener::Vector3Lerp({0, 0, 0}, {2, 4, 8}, -0.5f), Vector3(-1, -2, -4));
  EXPECT_EQ(SimpleTweener::ColorLerp({0, 0, 0, 0}, {1, 0.5f, 0.25f, 1}, 0.5f),
            Color(0.5f, 0.25f, 0.125f, 0.5f));

  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::Euler(0, 0, 90);
  const Quaternion mid = SimpleTweener::QuaternionLerp(a, b, 0.5f);
  EXPECT_NEAR(mid.eulerAngles().z, 45.0f, 1e-3f);
  // Rotations differ from the numbers above: a factor of 2 is clamped and gives the same result as
  // 1.
  EXPECT_EQ(SimpleTweener::QuaternionLerp(a, b, 2.0f), SimpleTweener::QuaternionLerp(a, b, 1.0f));
  // The same rotation with the opposite sign is no rotation away.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // Blending the components directly at 0.5 would cancel them to a zero quaternion, so the sign of
  // one side has to be flipped first.
  EXPECT_NEAR(SimpleTweener::QuaternionLerp(b, negB, 0.5f).eulerAngles().z, 90.0f, 1e-3f);
}

TEST(SimpleTweenerTest, TweenLerpFollowsItsTweenerAndSwaps) {
  SimpleTweener t;
  t.Reset(1.0f);
  // The lerp holds a pointer to t and reads the factor when Value is called, so t must outlive v
  // and its copies.
  TweenLerp<float> v = t.CreateTween(10.0f, 20.0f);
  EXPECT_TRUE(v.enabled);
  EXPECT_EQ(v.Tweener(), &t);
  t.Update(0.25f);
  EXPECT_FLOAT_EQ(v.Value(), 12.5f);
  TweenLerp<float> copy = v;  // a copy follows the same tweener
  // The flag is read at each Value call, so it also affects lerps made earlier: from 20 to 10 at
  // 0.25 gives 17.5.
  t.SwapStartEnd = true;
  EXPECT_FLOAT_EQ(copy.Value(), 17.5f);

  TweenLerp<Vector3> unbound;
  EXPECT_FALSE(unbound.enabled);
  // Without a tweener there is no factor to read, so Value falls back to a default-constructed
  // value.
  EXPECT_EQ(unbound.Value(), Vector3());

  // The function given here replaces the usual interpolation. The factor is still 0.25, below 0.5,
  // so it returns its first argument.
  TweenLerp<int> custom =
      t.CreateTween<int>(0, 100, [](int s, int e, float f) { return f < 0.5f ? s : e; });
  EXPECT_EQ(custom.Value(), 100);  // swapped: the start of the swapped pair is 100
}

TEST(SimpleTweenerTest, ShakeStartsAtTheEndValueAndSettlesBackToTheStart) {
  SimpleTweener t;
  t.Shake(1.0f);
  // With the ends swapped, factor 0 gives the end value and factor 1 the start value, which is why
  // the shake begins displaced and comes to rest at the start.
  EXPECT_TRUE(t.SwapStartEnd);
  EXPECT_EQ(t.easing_overshoot_amplitude, 0.1f);
  EXPECT_EQ(t.easing_period, 0.12f);
  TweenLerp<Vector3> v = t.CreateTween(Vector3(0, 0, 0), Vector3(1, 1, 1));
  EXPECT_EQ(v.Value(), Vector3(1, 1, 1));
  bool wobbled = false;
  while (!t.Completed()) {
    t.Update(1.0f / 60.0f);
    // A factor above 1 carries the swapped value past the start, for example 1 - 1.05 = -0.05, so
    // a negative x proves that the value swings.
    if (v.Value().x < 0.0f) wobbled = true;
  }
  EXPECT_TRUE(wobbled);
  EXPECT_EQ(v.Value(), Vector3(0, 0, 0));
}

TEST(SimpleTweenerExTest, CompletionCallbackRunsOnceAtTheQueryAfterTheLastPass) {
  SimpleTweenerEx t;
  std::vector<int> calls;
  t.Reset(0.5f, SimpleTweenerEx::EasingType::QuadEasingOut,
          [&](const EasingCompleteParms& parms) { calls.push_back(std::any_cast<int>(parms[0])); },
          {std::any(7)});
  // This one update covers the whole 0.5 s, yet the callback waits for the query, so a caller can
  // apply the last value first.
  t.Update(0.5f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(t.Completed());
  // The argument list given to Reset arrives as parms, so its first element is the 7.
  EXPECT_EQ(calls, std::vector<int>{7});
  EXPECT_TRUE(t.Completed());
  t.Update(0.1f);
  EXPECT_EQ(calls.size(), 1u);
}

TEST(SimpleTweenerExTest, ZeroDurationIsCompletedAtOnceWithoutCallback) {
  SimpleTweenerEx t;
  int calls = 0;
  t.Reset(0.0f, &EasingObject::LinearEasing, [&](const EasingCompleteParms&) { ++calls; });
  // The duration of 0 makes the query true at once. No pass has run, so there is no end to report.
  EXPECT_TRUE(t.Completed());
  t.Update(1.0f);
  EXPECT_EQ(calls, 0);
}

TEST(SimpleTweenerExTest, KillIsSilentForceCompleteCalls) {
  SimpleTweenerEx t;
  int calls = 0;
  auto count = [&](const EasingCompleteParms&) { ++calls; };
  t.Reset(1.0f, SimpleTweenerEx::EasingType::LinearEasing, count);
  t.Update(0.3f);
  t.Kill();
  EXPECT_TRUE(t.Completed());
  EXPECT_EQ(calls, 0);
  t.Reset(1.0f, SimpleTweenerEx::EasingType::LinearEasing, count);
  t.Update(0.3f);
  // ForceComplete raises the callback inside the call, unlike a normal end, and the query that
  // follows must not raise it a second time.
  t.ForceComplete();
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(t.LastLerp, 0.3f, 1e-6f);  // ends where it is
  EXPECT_TRUE(t.Completed());
  EXPECT_EQ(calls, 1);
}

TEST(SimpleTweenerExTest, CallbackThatRestartsTheTweenerPlaysOnWithoutAGap) {
  SimpleTweenerEx t;
  std::vector<std::string> log;
  // Captures large enough to live on the heap: replacing the running callback must not free it
  // while it runs.
  std::string second(64, 'b');
  t.Reset(1.0f, SimpleTweenerEx::EasingType::LinearEasing,
          [&t, &log, first = std::string(64, 'a'), second](const EasingCompleteParms&) {
            log.push_back(first.substr(0, 1));
            t.Reset(
                1.0f, SimpleTweenerEx::EasingType::LinearEasing,
                [&log, second](const EasingCompleteParms&) { log.push_back(second.substr(0, 1)); });
            log.push_back(first.substr(1, 1));  // still alive after the replacement
          });
  t.Update(1.0f);
  // The query runs the callback, which arms a new tween of 1 s, and must then answer for the new
  // state. With true as the answer, a loop waiting for completion would stop too early.
  EXPECT_FALSE(t.Completed());  // restarted by its own callback
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
  t.Update(0.5f);
  EXPECT_FLOAT_EQ(t.LastLerp, 0.5f);
  t.Update(0.5f);
  EXPECT_TRUE(t.Completed());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(SimpleTweenerExTest, ResetFormsChooseEasingAndShapeParameters) {
  SimpleTweenerEx t;
  t.Reset(1.0f, SimpleTweenerEx::EasingType::BackEasginOut);
  // Choosing an easing by type also loads its default shape parameters, while the form with
  // explicit numbers below uses those in their place.
  EXPECT_EQ(t.easing_overshoot_amplitude, 1.70158f);
  t.Update(0.5f);
  EXPECT_NEAR(t.LastLerp, EasingObject::BackEasingOut(0, 1, 0.5f, 1, 1.70158f, 0), 1e-6f);

  t.Reset(1.0f, &EasingObject::ElasticEasingOut, 2.0f, 0.5f);
  EXPECT_EQ(t.easing_overshoot_amplitude, 2.0f);
  EXPECT_EQ(t.easing_period, 0.5f);

  // Outside the table: linear.
  t.Reset(2.0f, static_cast<SimpleTweenerEx::EasingType>(25));
  t.Update(0.5f);
  EXPECT_FLOAT_EQ(t.LastLerp, 0.25f);
  // An empty EasingPosition falls back to linear, 1.5 / 2 = 0.75. Calling it directly would throw
  // std::bad_function_call.
  t.Reset(2.0f, EasingPosition());
  t.Update(1.5f);
  EXPECT_FLOAT_EQ(t.LastLerp, 0.75f);

  t.Shake(1.0f, 0.2f, 0.3f);
  EXPECT_TRUE(t.SwapStartEnd);
  EXPECT_EQ(t.easing_period, 0.3f);
  EXPECT_FALSE(t.animCurve.has_value());
}

TEST(SimpleTweenerExTest, CurveEasingReadsTheCurveAtTheNormalisedTime) {
  SimpleTweenerEx t;
  // The keys rise to 1 in the middle and fall back to 0, so a final factor of 0 shows that the
  // curve is used and not a linear fallback.
  const AnimationCurve steps{Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)};
  t.Reset(2.0f, steps);
  ASSERT_TRUE(t.animCurve.has_value());
  t.Update(1.0f);
  EXPECT_FLOAT_EQ(t.LastLerp, 1.0f);  // the curve's value is the factor itself
  EXPECT_FLOAT_EQ(t.GetAnimCurveEvaluated(0.25f), steps.Evaluate(0.25f));
  t.Update(1.0f);
  EXPECT_FLOAT_EQ(t.LastLerp, 0.0f);
  // A later Reset by function drops the curve.
  t.Reset(1.0f, &EasingObject::LinearEasing);
  EXPECT_FALSE(t.animCurve.has_value());
}

TEST(SimpleTweenTest, ReportsEveryUpdateAlsoAfterTheEnd) {
  SimpleTween<float> tween(&SimpleTweener::FloatLerp);
  std::vector<float> seen;
  // The arguments are delay, duration, easing, start, end and callback. During the delay the
  // callback already receives the start value, which is the first 10 in the expected list.
  tween.Tween(0.5f, 1.0f, &EasingObject::LinearEasing, 10.0f, 20.0f,
              [&](float v) { seen.push_back(v); });
  tween.Update(0.25f);  // inside the delay
  tween.Update(0.75f);  // 0.25 s delay left, then 0.5 s of the tween
  tween.Update(0.5f);   // the end
  tween.Update(0.5f);   // finished: the value is reported again
  EXPECT_EQ(seen, (std::vector<float>{10.0f, 15.0f, 20.0f, 20.0f}));
  EXPECT_EQ(tween.Start(), 10.0f);
  EXPECT_EQ(tween.End(), 20.0f);
  EXPECT_TRUE(tween.Completed());

  SimpleTween<Vector2> shake(&SimpleTweener::Vector2Lerp);
  // The callback may be null; the value is then read through Value.
  shake.Shake(0.0f, 1.0f, Vector2(0, 0), Vector2(4, 4), nullptr);
  EXPECT_EQ(shake.Value(), Vector2(4, 4));
  while (!shake.Completed()) shake.Update(1.0f / 60.0f);
  EXPECT_EQ(shake.Value(), Vector2(0, 0));
}

TEST(SimpleTweenTest, UpdateCallbackMayRestartItsTween) {
  SimpleTween<int> tween(&SimpleTweener::IntLerp);
  std::vector<int> seen;
  std::function<void(int)> again;
  // The callback captures itself by reference, so it can hand itself to the next Tween call. That
  // call replaces the callback while it is still running inside Update.
  again = [&](int v) {
    seen.push_back(v);
    if (v == 10 && seen.size() < 3) tween.Tween(0, 1.0f, nullptr, 0, 10, again);
  };
  tween.Tween(0, 1.0f, nullptr, 0, 10, again);
  tween.Update(1.0f);
  // The first update reached 10 and restarted the tween from 0, so half a second later the value
  // is 5. The null easing acts as linear.
  tween.Update(0.5f);
  EXPECT_EQ(seen, (std::vector<int>{10, 5}));
}

}  // namespace
