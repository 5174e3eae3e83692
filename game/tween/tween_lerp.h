#pragma once

#include <functional>
#include <utility>

#include "game/tween/simple_tweener.h"

// A start value, an end value and an interpolation function bound to a tweener: Value is the
// interpolation at the tweener's LastLerp. A plain value; copies follow the same tweener.
template <class T>
class TweenLerp {
 public:
  using LerpFunction = std::function<T(T, T, float)>;

  TweenLerp() = default;
  TweenLerp(T s, T e, LerpFunction fn, SimpleTweener* owner)
      : enabled(true), start(s), end(e), lerp(std::move(fn)), tweener(owner) {}

  bool enabled = false;
  T start{};
  T end{};
  LerpFunction lerp;
  SimpleTweener* tweener = nullptr;

  T Start() const { return start; }
  T End() const { return end; }
  SimpleTweener* Tweener() const { return tweener; }
  // An interpolator that was never bound answers its start value.
  T Value() const {
    if (!tweener || !lerp) return start;
    return tweener->SwapStartEnd ? lerp(end, start, tweener->LastLerp)
                                 : lerp(start, end, tweener->LastLerp);
  }
};

template <class T>
TweenLerp<T> SimpleTweener::CreateTween(T start, T end,
                                        std::type_identity_t<std::function<T(T, T, float)>> lerp) {
  return TweenLerp<T>(start, end, std::move(lerp), this);
}
