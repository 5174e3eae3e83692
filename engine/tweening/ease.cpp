/*
 * Turns tween progress into eased progress with one closed formula per curve and no stored state.
 * ApplyEase settles both ends first, so the formulas see only values strictly between 0 and 1, and
 * rounding cannot disturb the end results.
 */
#include "engine/tweening/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness, each shifted to its own lowest point and raised by a
// constant. At t = 0.5 the second applies: t becomes about -0.04545, giving 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine:
      return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      if (t < 0.5f) return 2.0f * t * t;
      return -2.0f * t * t + 4.0f * t - 1.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InBack:
      // The bracket is negative until t reaches about 0.63, which makes the pull below 0.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
      u -= 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic: {
      const float u = t - 1.0f;
      // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at exactly 1.
      const float s = kElasticPeriod / 4.0f;
      return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Mathf::PI) / kElasticPeriod);
    }
    case Ease::OutElastic: {
      const float s = kElasticPeriod / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / kElasticPeriod) +
             1.0f;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace engine
