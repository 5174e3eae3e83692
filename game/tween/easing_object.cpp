/*
 * Computes eased values from a start, an end, the elapsed time and the total time, keeping no
 * state between calls. Most curves turn time into a share u from 0 to 1; the in-out curves mostly
 * use h, which runs from 0 to 2 and changes formula at 1. Time is not clamped and the duration is
 * a divisor, so callers pass a positive duration and a time within it. Shape parameters are used
 * as given: the curves do not consult DEF_PARAM, so a caller wanting the defaults fetches them
 * through DefaultParam.
 */
#include "game/tween/easing_object.h"

#include <cmath>

#include "engine/math/mathf.h"

using engine::Mathf;

namespace {
float Pow2(float x) {
  return Mathf::Pow(2.0f, x);
}

// Amplitude, period and phase shift of the elastic curves. A missing period is a share of the
// duration; a missing or too small amplitude is replaced by the change itself, which makes the
// curve meet s and e exactly.
struct ElasticShape {
  float a;
  float p;
  float sigma;
};

ElasticShape Elastic(float c, float p1, float p2, float defaultPeriod) {
  ElasticShape k{p1, p2 == 0.0f ? defaultPeriod : p2, 0.0f};
  // An amplitude below the size of the change would put c / k.a outside the -1 to 1 that asin
  // accepts. It is replaced by c, which may be negative, with a shift of a quarter period. For a
  // change of 1 and the default pair (0.1, 0.12), a becomes 1 and sigma 0.03, so only the period
  // of that pair has an effect.
  if (k.a == 0.0f || (c > 0.0f && k.a < c) || (c < 0.0f && k.a < -c)) {
    k.a = c;
    k.sigma = k.p / 4.0f;
  } else {
    k.sigma = k.p / EasingObject::TWO_PI * std::asin(c / k.a);
  }
  return k;
}
}  // namespace

const std::map<EasingFunction, std::pair<float, float>> EasingObject::DEF_PARAM = {
    {&EasingObject::ElasticEasingIn, {0.1f, 0.12f}},
    {&EasingObject::ElasticEasingOut, {0.1f, 0.12f}},
    {&EasingObject::ElasticEasingInOut, {0.1f, 0.12f}},
    {&EasingObject::BackEasingIn, {1.70158f, 0.0f}},
    {&EasingObject::BackEasingOut, {1.70158f, 0.0f}},
    {&EasingObject::BackEasingInOut, {1.70158f, 0.0f}},
};

std::pair<float, float> EasingObject::DefaultParam(EasingFunction fn) {
  auto it = DEF_PARAM.find(fn);
  return it == DEF_PARAM.end() ? std::pair<float, float>{0.0f, 0.0f} : it->second;
}

std::pair<float, float> EasingObject::DefaultParam(const EasingPosition& fn) {
  if (!fn) return {0.0f, 0.0f};
  // target succeeds only when the wrapper holds a plain function pointer of exactly this type. A
  // lambda gets (0, 0), even if it calls one of the curves listed above.
  const EasingFunction* plain = fn.target<EasingFunction>();
  return plain ? DefaultParam(*plain) : std::pair<float, float>{0.0f, 0.0f};
}

float EasingObject::LinearEasing(float s, float e, float deltaTime, float duration, float, float) {
  return s + (e - s) * deltaTime / duration;
}

float EasingObject::LinearEasingInOut(float s, float e, float deltaTime, float duration, float,
                                      float) {
  const float h = deltaTime / (duration * 0.5f);
  // k climbs to 1 at half time and falls back to 0, so the value ends at s. With duration 2, times
  // 0.5, 1 and 1.5 give k 0.5, 1 and 0.5.
  const float k = h < 1.0f ? h : 2.0f - h;
  return s + (e - s) * k / duration;
}

float EasingObject::QuadEasingIn(float s, float e, float deltaTime, float duration, float, float) {
  const float u = deltaTime / duration;
  return s + (e - s) * u * u;
}

float EasingObject::QuadEasingOut(float s, float e, float deltaTime, float duration, float, float) {
  const float u = deltaTime / duration;
  // u * (u - 2) runs from 0 to -1, hence the minus sign. At u = 0.5 it is -0.75, so three quarters
  // of the change is done at half time.
  return s - (e - s) * u * (u - 2.0f);
}

float EasingObject::QuadEasingInOut(float s, float e, float deltaTime, float duration, float,
                                    float) {
  const float c = e - s;
  const float h = deltaTime / (duration * 0.5f);
  if (h < 1.0f) return s + c / 2.0f * h * h;
  // At h = 1 the bracket is -1, which gives s + c / 2 and joins the first half without a jump. At
  // h = 1.5 it is -1.75, or 0.875 of the change.
  return s - c / 2.0f * ((h - 1.0f) * (h - 3.0f) - 1.0f);
}

float EasingObject::CircEasingIn(float s, float e, float deltaTime, float duration, float, float) {
  const float u = deltaTime / duration;
  // Past u = 1 the value under the root turns negative, so the time must not exceed the duration.
  return s - (e - s) * (Mathf::Sqrt(1.0f - u * u) - 1.0f);
}

float EasingObject::CircEasingOut(float s, float e, float deltaTime, float duration, float, float) {
  const float v = deltaTime / duration - 1.0f;
  return s + (e - s) * Mathf::Sqrt(1.0f - v * v);
}

float EasingObject::CircEasingInOut(float s, float e, float deltaTime, float duration, float,
                                    float) {
  const float c = e - s;
  const float h = deltaTime / (duration * 0.5f);
  if (h < 1.0f) return s - c / 2.0f * (Mathf::Sqrt(1.0f - h * h) - 1.0f);
  // g runs from -1 to 0 over the second half, so the root grows from 0 to 1 and the value from the
  // midpoint to e.
  const float g = h - 2.0f;
  return s + c / 2.0f * (Mathf::Sqrt(1.0f - g * g) + 1.0f);
}

float EasingObject::ExpoEasingIn(float s, float e, float deltaTime, float duration, float, float) {
  const float u = deltaTime / duration;
  // At u = 0 the power is 2^-10, so the curve starts 1/1024 of the change away from s and reaches
  // e at u = 1.
  return s + (e - s) * Pow2(10.0f * (u - 1.0f));
}

float EasingObject::ExpoEasingOut(float s, float e, float deltaTime, float duration, float, float) {
  const float u = deltaTime / duration;
  // Starts exactly at s and ends 1/1024 of the change short of e.
  return s + (e - s) * (1.0f - Pow2(-10.0f * u));
}

float EasingObject::ExpoEasingInOut(float s, float e, float deltaTime, float duration, float,
                                    float) {
  const float c = e - s;
  const float h = deltaTime / (duration * 0.5f);
  if (h < 1.0f) return s + c / 2.0f * Pow2(10.0f * (h - 1.0f));
  // Each half covers c / 2, so the gap at either end is 1/2048 of the change.
  return s + c / 2.0f * (2.0f - Pow2(-10.0f * (h - 1.0f)));
}

float EasingObject::ElasticEasingIn(float s, float e, float deltaTime, float duration, float p1,
                                    float p2) {
  // Both ends are returned directly, because the decaying wave is not exactly zero there for every
  // amplitude and period.
  if (deltaTime == 0.0f) return s;
  const float u = deltaTime / duration;
  if (u == 1.0f) return e;
  const ElasticShape k = Elastic(e - s, p1, p2, duration * 0.3f);
  const float v = u - 1.0f;
  // v runs from -1 to 0, so the swing grows from 1/1024 of the amplitude to all of it. v *
  // duration puts the phase in time units, the unit of the period.
  return s - k.a * Pow2(10.0f * v) * Mathf::Sin((v * duration - k.sigma) * TWO_PI / k.p);
}

float EasingObject::ElasticEasingOut(float s, float e, float deltaTime, float duration, float p1,
                                     float p2) {
  if (deltaTime == 0.0f) return s;
  const float u = deltaTime / duration;
  if (u == 1.0f) return e;
  const ElasticShape k = Elastic(e - s, p1, p2, duration * 0.3f);
  // The swing around e shrinks as 2^(-10u). With amplitude 1, at half time the value is within
  // 1/32 of e.
  return e + k.a * Pow2(-10.0f * u) * Mathf::Sin((u * duration - k.sigma) * TWO_PI / k.p);
}

float EasingObject::ElasticEasingInOut(float s, float e, float deltaTime, float duration, float p1,
                                       float p2) {
  if (deltaTime == 0.0f) return s;
  const float h = deltaTime / (duration * 0.5f);
  if (h == 2.0f) return e;
  const ElasticShape k = Elastic(e - s, p1, p2, duration * 0.45000002f);
  const float v = h - 1.0f;
  const float wave = Mathf::Sin((v * duration - k.sigma) * TWO_PI / k.p);
  // The wave grows around s until half time, then decays around e. With the replaced amplitude it
  // is -1 at v = 0, and both formulas give the midpoint.
  if (h < 1.0f) return s - 0.5f * k.a * Pow2(10.0f * v) * wave;
  return e + 0.5f * k.a * Pow2(-10.0f * v) * wave;
}

float EasingObject::BackEasingIn(float s, float e, float deltaTime, float duration, float p1,
                                 float) {
  const float o = p1;
  const float u = deltaTime / duration;
  // Dips behind s before moving on. With the default overshoot of 1.70158 the lowest point is
  // about a tenth of the change, near u = 0.42.
  return s + (e - s) * u * u * ((o + 1.0f) * u - o);
}

float EasingObject::BackEasingOut(float s, float e, float deltaTime, float duration, float p1,
                                  float) {
  const float o = p1;
  const float v = deltaTime / duration - 1.0f;
  return s + (e - s) * (v * v * ((o + 1.0f) * v + o) + 1.0f);
}

float EasingObject::BackEasingInOut(float s, float e, float deltaTime, float duration, float p1,
                                    float) {
  const float c = e - s;
  // Each half spans only c / 2, so the overshoot is enlarged to compensate: 1.70158 becomes about
  // 2.595, and the dip stays near a tenth of the whole change.
  const float o = p1 * 1.525f;
  const float h = deltaTime / (duration * 0.5f);
  if (h < 1.0f) return s + c / 2.0f * (h * h * ((o + 1.0f) * h - o));
  const float g = h - 2.0f;
  return s + c / 2.0f * (g * g * ((o + 1.0f) * g + o) + 2.0f);
}

float EasingObject::BounceEasingOut(float s, float e, float deltaTime, float duration, float,
                                    float) {
  const float c = e - s;
  const float u = deltaTime / duration;
  float b;
  // Four parabolas of equal steepness. Neighbours meet at b = 1, the moments of impact, and the
  // later ones bottom out at 0.75, 0.9375 and 0.984375. At u = 1 the last one is back at 1, so the
  // curve ends at e.
  if (u < 0.36363637f) {
    b = 7.5625f * u * u;
  } else if (u < 0.72727275f) {
    const float w = u - 0.54545456f;
    b = 7.5625f * w * w + 0.75f;
  } else if (u < 0.90909094f) {
    const float w = u - 0.8181818f;
    b = 7.5625f * w * w + 0.9375f;
  } else {
    const float w = u - 0.95454544f;
    b = 7.5625f * w * w + 0.984375f;
  }
  return s + c * b;
}

float EasingObject::BounceEasingIn(float s, float e, float deltaTime, float duration, float,
                                   float) {
  const float c = e - s;
  // This is the out curve with time and value both mirrored: at time 0 it subtracts the full c and
  // gives s.
  return s + c - BounceEasingOut(0.0f, c, duration - deltaTime, duration);
}

float EasingObject::BounceEasingInOut(float s, float e, float deltaTime, float duration, float,
                                      float) {
  const float c = e - s;
  // Each half plays a whole bounce at double speed and half height. Both reach s + c / 2 at half
  // time.
  if (deltaTime < duration * 0.5f)
    return s + 0.5f * BounceEasingIn(0.0f, c, 2.0f * deltaTime, duration);
  return s + 0.5f * c + 0.5f * BounceEasingOut(0.0f, c, 2.0f * deltaTime - duration, duration);
}
