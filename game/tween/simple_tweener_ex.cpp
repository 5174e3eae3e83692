/*
 * Adds a completion callback and a choice of easing to the base tween clock. Each Reset overload,
 * like Shake, first restarts the base clock, then sets or clears the curve, and last stores the
 * callback with its values. Completed, polled by the owner, notices that the last pass is over and
 * raises the callback; ForceComplete raises it at once. Both zero duration before the call, so the
 * callback finds the tween already ended and may restart it.
 */
#include "game/tween/simple_tweener_ex.h"

#include <utility>

namespace {
// Indexed by the numeric value of EasingType, so the order must match the enum: 11 gives
// ElasticEasingIn.
constexpr EasingFunction kEasingTable[] = {
    &EasingObject::LinearEasing,     &EasingObject::LinearEasingInOut,
    &EasingObject::QuadEasingIn,     &EasingObject::QuadEasingOut,
    &EasingObject::QuadEasingInOut,  &EasingObject::CircEasingIn,
    &EasingObject::CircEasingOut,    &EasingObject::CircEasingInOut,
    &EasingObject::ExpoEasingIn,     &EasingObject::ExpoEasingOut,
    &EasingObject::ExpoEasingInOut,  &EasingObject::ElasticEasingIn,
    &EasingObject::ElasticEasingOut, &EasingObject::ElasticEasingInOut,
    &EasingObject::BackEasingIn,     &EasingObject::BackEasingOut,
    &EasingObject::BackEasingInOut,  &EasingObject::BounceEasingIn,
    &EasingObject::BounceEasingOut,  &EasingObject::BounceEasingInOut,
};
constexpr int kEasingCount = static_cast<int>(sizeof(kEasingTable) / sizeof(kEasingTable[0]));
}  // namespace

// The range check covers integers cast to the enum: 19 gives BounceEasingInOut, 20 gives null.
EasingFunction SimpleTweenerEx::GetEasingFunction(EasingType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < kEasingCount ? kEasingTable[index] : nullptr;
}

void SimpleTweenerEx::Reset(float d, EasingType easingType, EasingComplete comp,
                            EasingCompleteParms parms) {
  EasingFunction fn = GetEasingFunction(easingType);
  Reset(d, fn ? EasingPosition(fn) : EasingPosition(), std::move(comp), std::move(parms));
}

void SimpleTweenerEx::Reset(float d, EasingPosition fn, EasingComplete comp,
                            EasingCompleteParms parms) {
  // The defaults are read before the next call moves fn away.
  const auto [p1, p2] = EasingObject::DefaultParam(fn);
  SimpleTweener::Reset(d, std::move(fn), p1, p2);
  animCurve.reset();
  StoreCallback(std::move(comp), std::move(parms));
}

void SimpleTweenerEx::Reset(float d, const engine::AnimationCurve& curve, EasingComplete comp,
                            EasingCompleteParms parms) {
  // The closure holds this and reads animCurve when it runs, not when it is built, so the curve
  // can be stored afterwards.
  SimpleTweener::Reset(
      d,
      [this](float s, float e, float t, float length, float p1, float p2) {
        return AnimCurveEasing(s, e, t, length, p1, p2);
      },
      0.0f, 0.0f);
  animCurve = curve;
  StoreCallback(std::move(comp), std::move(parms));
}

void SimpleTweenerEx::Reset(float d, EasingPosition fn, float overshoot_amplitude, float period,
                            EasingComplete comp, EasingCompleteParms parms) {
  SimpleTweener::Reset(d, std::move(fn), overshoot_amplitude, period);
  animCurve.reset();
  StoreCallback(std::move(comp), std::move(parms));
}

void SimpleTweenerEx::Shake(float d, float amplitude, float period, EasingComplete comp,
                            EasingCompleteParms parms) {
  SimpleTweener::Shake(d, amplitude, period);
  animCurve.reset();
  StoreCallback(std::move(comp), std::move(parms));
}

void SimpleTweenerEx::StoreCallback(EasingComplete comp, EasingCompleteParms parms) {
  onComplete = std::move(comp);
  onCompleteParms = std::move(parms);
}

bool SimpleTweenerEx::Completed() {
  // The comparison is strict: with duration 2, an elapsed of 2 does not end the tween, the largest
  // float does.
  if (duration > 0.0f && duration < elapsed) {
    duration = 0.0f;
    RaiseComplete();
  }
  // Asked after the callback, so a tween restarted there is the one reported on.
  return SimpleTweener::Completed();
}

void SimpleTweenerEx::ForceComplete() {
  duration = 0.0f;
  RaiseComplete();
}

// The callback may reset this tweener, which replaces onComplete while it runs: it is called
// from a local and put back only if nothing replaced it meanwhile.
void SimpleTweenerEx::RaiseComplete() {
  if (!onComplete) return;
  EasingComplete callback = std::move(onComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly for the test
  // after the call.
  onComplete = nullptr;
  EasingCompleteParms parms = std::move(onCompleteParms);
  onCompleteParms.clear();
  const uint32_t serial = resetSerial_;
  callback(parms);
  // A Reset inside the callback has stored its own callback, perhaps an empty one, which must not
  // be overwritten.
  if (serial != resetSerial_) return;
  if (!onComplete) onComplete = std::move(callback);
  if (onCompleteParms.empty()) onCompleteParms = std::move(parms);
}

float SimpleTweenerEx::AnimCurveEasing(float, float, float deltaTime, float, float, float) {
  return GetAnimCurveEvaluated(deltaTime / duration);
}

float SimpleTweenerEx::GetAnimCurveEvaluated(float t) const {
  // Without a curve the factor is the time itself.
  return animCurve ? animCurve->Evaluate(t) : t;
}
