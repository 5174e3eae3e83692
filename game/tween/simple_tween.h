#pragma once

#include <functional>
#include <utility>

#include "game/tween/simple_tweener.h"
#include "game/tween/tween_lerp.h"

// A tweener with its own interpolator that hands each new value to a callback.
template <class T>
class SimpleTween : public SimpleTweener {
 public:
  using LerpFunction = std::function<T(T, T, float)>;
  using UpdateCallback = std::function<void(T)>;

  explicit SimpleTween(LerpFunction lerp) : lerpfn(std::move(lerp)) {}

  LerpFunction lerpfn;
  TweenLerp<T> tweenLerp;
  UpdateCallback onUpdate;

  T Start() const { return tweenLerp.Start(); }
  T End() const { return tweenLerp.End(); }
  T Value() const { return tweenLerp.Value(); }

  void Tween(float delay, float duration, EasingPosition easingfn, T start, T end,
             UpdateCallback update) {
    Tween(delay, duration, std::move(easingfn), 0.0f, 0.0f, start, end, std::move(update));
  }
  void Tween(float delay, float duration, EasingPosition easingfn, float overshoot_amplitude,
             float period, T start, T end, UpdateCallback update) {
    Reset(duration, std::move(easingfn), overshoot_amplitude, period);
    Delay(delay);
    Bind(start, end, std::move(update));
  }
  using SimpleTweener::Shake;
  // Starts at end and settles back to start.
  void Shake(float delay, float duration, T start, T end, UpdateCallback update) {
    SimpleTweener::Shake(duration, 0.1f, 0.12f);
    Delay(delay);
    Bind(start, end, std::move(update));
  }

  // Also reports the (unchanged) value once the tween has finished.
  void Update(float deltaTime) override {
    SimpleTweener::Update(deltaTime);
    if (!onUpdate) return;
    // The callback may start a new tween on this object, replacing onUpdate while it runs.
    UpdateCallback callback = std::move(onUpdate);
    onUpdate = nullptr;
    const uint32_t serial = resetSerial_;
    callback(Value());
    if (serial == resetSerial_ && !onUpdate) onUpdate = std::move(callback);
  }

 private:
  void Bind(T start, T end, UpdateCallback update) {
    tweenLerp = CreateTween(start, end, lerpfn);
    onUpdate = std::move(update);
  }
};
