/*
 * Provides stateless scalar helpers, mostly thin wrappers over the standard math functions plus
 * clamping, blending and stepping built from one another. The trigonometric calls take or return
 * radians, and Deg2Rad and Rad2Deg convert.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Scalar helpers in single precision, with the rounding rules game code expects
// (Round and RoundToInt round halves to the even neighbour).
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, a subnormal: adding it to an ordinary value such as 1 changes
  // nothing, so it does not serve as a general tolerance.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = INFINITY;

  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float b, float e) { return std::pow(b, e); }
  static float Sin(float r) { return std::sin(r); }
  static float Cos(float r) { return std::cos(r); }
  static float Tan(float r) { return std::tan(r); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  // Rounds down for negatives too: -1.5 gives -2, where a plain cast gives -1. The result must fit
  // an int.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static float Round(float v) { return std::nearbyint(v); }  // default FP mode: ties to even
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static double Round(double v) { return std::nearbyint(v); }

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Also works with a above b: (10, 0, 2.5) gives -7.5 / -10 = 0.75. An empty range answers 0
  // instead of dividing by zero.
  static float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Negative input wraps upwards: for (-30, 360) the floor is -1, giving 330. length must be above
  // zero; Clamp absorbs rounding at the ends.
  static float Repeat(float t, float length) {
    return Clamp(t - Floor(t / length) * length, 0.0f, length);
  }
  // For (3, 2), Repeat over 4 leaves 3, and 2 - |3 - 2| gives 1, on the way back down.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // The tolerance grows with the larger operand, so 1e-7 is not close to 0. The Epsilon floor lets
  // two zeros pass the strict comparison.
  static bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }
};

}  // namespace engine
