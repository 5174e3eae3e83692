/*
 * Runs a clock through an optional delay and one or more passes, and leaves the eased progress of
 * the current moment in LastLerp. The tweens made by CreateTween pair a start and an end with an
 * interpolator and this tweener. Reset restores the delay, loop and direction settings, so those
 * are set after it, as Shake does with SwapStartEnd. Each Update spends the delay first, then
 * evaluates the easing, then decides whether another pass follows.
 */
#include "game/tween/simple_tweener.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "game/tween/tween_lerp.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void SimpleTweener::Reset(float d, EasingPosition easingfn, float overshoot_amplitude,
                          float period) {
  // SimpleTween::Update compares this number before and after its callback to notice that the
  // callback restarted the tween.
  ++resetSerial_;
  duration = d;
  elapsed = 0.0f;
  LastLerp = 0.0f;
  delay = 0.0f;
  Reverse = false;
  SwapStartEnd = false;
  tweenCount = 1;
  loopType = TweenLoopType::Default;
  easing = easingfn ? std::move(easingfn) : EasingPosition(&EasingObject::LinearEasing);
  easing_overshoot_amplitude = overshoot_amplitude;
  easing_period = period;
}

void SimpleTweener::Shake(float d, float amplitude, float period) {
  Reset(d, &EasingObject::ElasticEasingOut, amplitude, period);
  SwapStartEnd = true;
}

void SimpleTweener::LoopType(TweenLoopType type, int32_t count) {
  // Zero or a negative count stands for the largest int32 number of passes, in practice endless.
  tweenCount = count <= 0 ? std::numeric_limits<int32_t>::max() : count;
  loopType = type;
}

bool SimpleTweener::Completed() {
  if (duration > 0.0f) {
    if (duration < elapsed) {
      // This query changes state: it zeroes the duration, and later calls answer true from that
      // zero. Update caps elapsed at the duration, so only the FLT_MAX it stores after the last
      // pass gets here.
      duration = 0.0f;
      return true;
    }
    return false;
  }
  return duration == 0.0f;
}

void SimpleTweener::Update(float deltaTime) {
  if (Completed()) return;
  if (delay > 0.0f) {
    if (deltaTime < delay) {
      delay -= deltaTime;
      return;
    }
    // What is left of the frame counts for the tween: a delay of 0.3 and a step of 0.5 advance it
    // by 0.2.
    deltaTime -= delay;
    delay = 0.0f;
  }
  elapsed += deltaTime;
  // Capped before the easing is evaluated, so a pass finishes exactly at its end however long the
  // frame was.
  if (elapsed > duration) elapsed = duration;
  const float at = Reverse ? duration - elapsed : elapsed;
  LastLerp = easing ? easing(0.0f, 1.0f, at, duration, easing_overshoot_amplitude, easing_period)
                    : EasingObject::LinearEasing(0.0f, 1.0f, at, duration);
  if (elapsed >= duration) {
    // The count is tested before it drops, so 3 gives three passes: it reads 3, 2, then 1 and
    // stops.
    if (tweenCount-- == 1) {
      elapsed = FLT_MAX;
    } else {
      // Time beyond the end of the pass is dropped.
      elapsed = 0.0f;
      if (loopType == TweenLoopType::Yoyo) Reverse = !Reverse;
    }
  }
}

TweenLerp<int> SimpleTweener::CreateTween(int start, int end) {
  return TweenLerp<int>(start, end, &SimpleTweener::IntLerp, this);
}
TweenLerp<float> SimpleTweener::CreateTween(float start, float end) {
  return TweenLerp<float>(start, end, &SimpleTweener::FloatLerp, this);
}
TweenLerp<Vector2> SimpleTweener::CreateTween(Vector2 start, Vector2 end) {
  return TweenLerp<Vector2>(start, end, &SimpleTweener::Vector2Lerp, this);
}
TweenLerp<Vector3> SimpleTweener::CreateTween(Vector3 start, Vector3 end) {
  return TweenLerp<Vector3>(start, end, &SimpleTweener::Vector3Lerp, this);
}
TweenLerp<Quaternion> SimpleTweener::CreateTween(Quaternion start, Quaternion end) {
  return TweenLerp<Quaternion>(start, end, &SimpleTweener::QuaternionLerp, this);
}
TweenLerp<Color> SimpleTweener::CreateTween(Color start, Color end) {
  return TweenLerp<Color>(start, end, &SimpleTweener::ColorLerp, this);
}

int SimpleTweener::IntLerp(int start, int end, float t) {
  const float v = static_cast<float>(start) + static_cast<float>(end - start) * t;
  // Overshooting easings on large ranges can leave the int range; hold the value at its edge
  // instead of converting out of range.
  if (std::isnan(v)) return start;
  // The limit is 2^31 because a float cannot hold the largest int, 2^31 - 1, exactly.
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);  // truncates toward zero
}

Vector2 SimpleTweener::Vector2Lerp(Vector2 start, Vector2 end, float t) {
  // Unclamped, so easings that overshoot can carry the value past either end; t = 1.1 lands a
  // tenth beyond end.
  return Vector2::LerpUnclamped(start, end, t);
}

Vector3 SimpleTweener::Vector3Lerp(Vector3 start, Vector3 end, float t) {
  return Vector3::LerpUnclamped(start, end, t);
}

Color SimpleTweener::ColorLerp(Color start, Color end, float t) {
  return Color::LerpUnclamped(start, end, t);
}

Quaternion SimpleTweener::QuaternionLerp(Quaternion a, Quaternion b, float t) {
  return Quaternion::Lerp(a, b, t);
}
