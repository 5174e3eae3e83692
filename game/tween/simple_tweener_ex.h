#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/tweening/animation_curve.h"
#include "game/tween/simple_tweener.h"

// The completion callback of a tween and the values handed to it.
using EasingCompleteParms = std::vector<std::any>;
using EasingComplete = std::function<void(const EasingCompleteParms& parms)>;

// The tweener interface code uses: a completion callback, and the easing chosen by name or by an
// authored keyframe curve.
class SimpleTweenerEx : public SimpleTweener {
 public:
  enum class EasingType : int32_t {
    LinearEasing = 0,
    LinearEasingInOut = 1,
    QuadEasingIn = 2,
    QuadEasingOut = 3,
    QuadEasingInOut = 4,
    CircEasingIn = 5,
    CircEasingOut = 6,
    CircEasingInOut = 7,
    ExpoEasingIn = 8,
    ExpoEasingOut = 9,
    ExpoEasingInOut = 10,
    ElasticEasginIn = 11,
    ElasticEasginOut = 12,
    ElasticEasginInOut = 13,
    BackEasginIn = 14,
    BackEasginOut = 15,
    BackEasginInOut = 16,
    BounceEasingIn = 17,
    BounceEasingOut = 18,
    BounceEasingInOut = 19,
  };

  // Called once when the tween finishes or is forced to finish.
  EasingComplete onComplete;
  EasingCompleteParms onCompleteParms;
  // The curve AnimCurveEasing reads, when the tween eases by a curve.
  std::optional<engine::AnimationCurve> animCurve;

  // The function of an easing type, or null for a value outside the table (the tweener then
  // eases linearly).
  static EasingFunction GetEasingFunction(EasingType type);

  // With the type's function and its default shape parameters.
  void Reset(float d, EasingType easingType, EasingComplete comp = nullptr,
             EasingCompleteParms parms = {});
  // With fn (LinearEasing when none) and its default shape parameters.
  void Reset(float d, EasingPosition fn, EasingComplete comp = nullptr,
             EasingCompleteParms parms = {});
  // Eased by the curve, whose values are the interpolation factor itself.
  void Reset(float d, const engine::AnimationCurve& curve, EasingComplete comp = nullptr,
             EasingCompleteParms parms = {});
  void Reset(float d, EasingPosition fn, float overshoot_amplitude, float period,
             EasingComplete comp = nullptr, EasingCompleteParms parms = {});
  void Shake(float d, float amplitude = 0.1f, float period = 0.12f, EasingComplete comp = nullptr,
             EasingCompleteParms parms = {});

  // Reports the end once, calling onComplete first; a callback that resets this tweener keeps
  // it running without a gap.
  bool Completed() override;
  // Ends the tween where it is and calls onComplete.
  void ForceComplete() override;

  // The curve at deltaTime / this tweener's duration; the other arguments are ignored.
  float AnimCurveEasing(float s, float e, float deltaTime, float duration, float p1, float p2);
  float GetAnimCurveEvaluated(float t) const;

 private:
  void StoreCallback(EasingComplete comp, EasingCompleteParms parms);
  void RaiseComplete();
};
