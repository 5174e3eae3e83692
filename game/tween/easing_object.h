#pragma once

#include <functional>
#include <map>
#include <utility>

// The shape of every easing function: (start, end, time since the start, total time, p1, p2) →
// value. p1 and p2 are read only by the elastic functions (amplitude, period) and the back
// functions (overshoot in p1).
using EasingPosition =
    std::function<float(float s, float e, float deltaTime, float duration, float p1, float p2)>;
// A plain easing function; the library's own functions have this type, which is what
// DEF_PARAM is keyed by.
using EasingFunction = float (*)(float s, float e, float deltaTime, float duration, float p1,
                                 float p2);

// The game's easing curves, all pure and in single precision. Each maps the elapsed time to a
// value between s and e. A few deliberately do not start at s or end at e (the expo family
// stops 1/1024 short, LinearEasingInOut rises and falls back); tweens rely on those shapes.
class EasingObject {
 public:
  static constexpr float TWO_PI = 6.2831855f;

  // Default (p1, p2) of the functions that take shape parameters; the others get (0, 0).
  static const std::map<EasingFunction, std::pair<float, float>> DEF_PARAM;
  // The pair DEF_PARAM holds for fn, or (0, 0).
  static std::pair<float, float> DefaultParam(EasingFunction fn);
  static std::pair<float, float> DefaultParam(const EasingPosition& fn);

  static float LinearEasing(float s, float e, float deltaTime, float duration, float p1 = 0,
                            float p2 = 0);
  static float LinearEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                                 float p2 = 0);
  static float QuadEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                            float p2 = 0);
  static float QuadEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                             float p2 = 0);
  static float QuadEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float CircEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                            float p2 = 0);
  static float CircEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                             float p2 = 0);
  static float CircEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float ExpoEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                            float p2 = 0);
  static float ExpoEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                             float p2 = 0);
  static float ExpoEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float ElasticEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float ElasticEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                                float p2 = 0);
  static float ElasticEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                                  float p2 = 0);
  static float BackEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                            float p2 = 0);
  static float BackEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                             float p2 = 0);
  static float BackEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float BounceEasingIn(float s, float e, float deltaTime, float duration, float p1 = 0,
                              float p2 = 0);
  static float BounceEasingOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                               float p2 = 0);
  static float BounceEasingInOut(float s, float e, float deltaTime, float duration, float p1 = 0,
                                 float p2 = 0);
};
