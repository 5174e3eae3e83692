#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/tween/easing_object.h"

// How a tween with several passes runs them: each pass from the beginning, or every other pass
// backwards.
enum class TweenLoopType : int32_t { Default = 0, Yoyo = 1 };

template <class T>
class TweenLerp;

// The tween clock. An owner resets it, advances it with Update once per frame and reads the
// eased factor LastLerp (through a TweenLerp) to animate whatever it likes; the tweener itself
// touches nothing and is not registered anywhere. A new tweener reports Completed until its
// first Reset.
//
// Tweeners are owned in place by the object they animate and are neither copied nor moved:
// interpolators and easing closures keep pointers to them.
class SimpleTweener {
 public:
  SimpleTweener() = default;
  virtual ~SimpleTweener() = default;
  SimpleTweener(const SimpleTweener&) = delete;
  SimpleTweener& operator=(const SimpleTweener&) = delete;

  // Length of one pass in seconds; 0 once finished (or before the first Reset).
  float duration = 0.0f;
  // Time into the current pass; the largest float marks the end of the last pass.
  float elapsed = 0.0f;
  // The pass runs backwards (the easing is evaluated at duration - elapsed).
  bool Reverse = false;
  // Interpolators exchange their start and end values.
  bool SwapStartEnd = false;
  // The eased factor of the last Update.
  float LastLerp = 0.0f;
  // Seconds still to wait before time starts to count.
  float delay = 0.0f;
  // Passes still to run, counting the current one.
  int32_t tweenCount = 1;
  TweenLoopType loopType = TweenLoopType::Default;
  EasingPosition easing;
  float easing_overshoot_amplitude = 0.0f;
  float easing_period = 0.0f;

  // Starts over: one pass of d seconds with easingfn (LinearEasing when none), no delay, no loop.
  void Reset(float d, EasingPosition easingfn = nullptr, float overshoot_amplitude = 0.0f,
             float period = 0.0f);
  // An elastic wobble that settles back to the start value.
  void Shake(float d, float amplitude = 0.1f, float period = 0.12f);
  // count passes (0 or less: practically endless). Call after Reset, which clears it.
  void LoopType(TweenLoopType type, int32_t count = 0);
  // Call after Reset, which clears it.
  void Delay(float seconds) { delay = seconds; }

  float Normalized() const { return duration == 0.0f ? 1.0f : elapsed / duration; }
  bool Playing() const { return duration > 0.0f; }

  // True once idle. The query that follows the last pass is what ends the tween.
  virtual bool Completed();
  virtual void Update(float deltaTime);
  // Ends the tween where it is.
  virtual void ForceComplete() { duration = 0.0f; }
  // Ends the tween where it is, never with a completion callback.
  void Kill() { duration = 0.0f; }

  // Interpolators bound to this tweener (defined in tween_lerp.h).
  TweenLerp<int> CreateTween(int start, int end);
  TweenLerp<float> CreateTween(float start, float end);
  TweenLerp<engine::Vector2> CreateTween(engine::Vector2 start, engine::Vector2 end);
  TweenLerp<engine::Vector3> CreateTween(engine::Vector3 start, engine::Vector3 end);
  TweenLerp<engine::Quaternion> CreateTween(engine::Quaternion start, engine::Quaternion end);
  TweenLerp<engine::Color> CreateTween(engine::Color start, engine::Color end);
  template <class T>
  TweenLerp<T> CreateTween(T start, T end,
                           std::type_identity_t<std::function<T(T, T, float)>> lerp);

  // The interpolation functions. t is not clamped, so overshooting easings overshoot the value
  // too; only the rotation clamps.
  static int IntLerp(int start, int end, float t);
  static float FloatLerp(float start, float end, float t) {
    return engine::Mathf::LerpUnclamped(start, end, t);
  }
  static engine::Vector2 Vector2Lerp(engine::Vector2 start, engine::Vector2 end, float t);
  static engine::Vector3 Vector3Lerp(engine::Vector3 start, engine::Vector3 end, float t);
  static engine::Color ColorLerp(engine::Color start, engine::Color end, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to 0..1.
  static engine::Quaternion QuaternionLerp(engine::Quaternion start, engine::Quaternion end,
                                           float t);

 protected:
  // Counts Resets, so a completion callback can tell whether it restarted its own tweener.
  uint32_t resetSerial_ = 0;
};
