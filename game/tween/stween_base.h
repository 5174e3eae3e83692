#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tweening/animation_curve.h"
#include "engine/ui/ui_event.h"
#include "game/tween/simple_tweener_ex.h"
#include "game/tween/stween.h"
#include "game/tween/tween_lerp.h"

// A tween component for one value of type T: the authored start and end values, duration,
// delay, easing, loops and flags, a tweener it runs every frame, and the value it writes to its
// object (UpdateValue, by the concrete component). Idle until played by Begin, PlayTween or
// being enabled with playOnStart.
template <class T>
class STweenBase : public STween {
 public:
  using EasingType = SimpleTweenerEx::EasingType;
  using CompleteEvent = engine::UIEvent<>;

  // --- authored
  TweenLoopType loopType = TweenLoopType::Default;
  int32_t loopCount = 0;  // 0 or less: without end
  float duration = 0.0f;
  float delay = 0.0f;
  T start{};
  T end{};
  EasingType easingType = EasingType::LinearEasing;
  bool restoreBeforeStart = true;
  bool unscaledTime = true;  // ignores the game speed
  bool playOnStart = false;  // plays whenever the component becomes enabled
  bool inActiveOnComplete = false;
  bool useCurve = false;
  engine::AnimationCurve animCurve;
  std::shared_ptr<CompleteEvent> onCompleteEvent;
  std::vector<engine::Ref<STween>> beginWith;

  // --- running state
  SimpleTweenerEx tweener;
  TweenLerp<T> tweenValue;
  bool pause = false;

  float Duration() const { return duration; }
  float Delay() const { return delay; }
  T End() const { return end; }
  bool InActiveOnComplete() const { return inActiveOnComplete; }

  // Plays this tween, then begins the components of beginWith in order.
  void Begin() override {
    if (beginning_) return;  // a cycle through beginWith begins each component once
    beginning_ = true;
    PlayTween();
    for (auto& other : beginWith)
      if (other) other->Begin();
    beginning_ = false;
  }
  void Begin(T s, T e, EasingType type = EasingType::LinearEasing) {
    start = s;
    end = e;
    easingType = type;
    Begin();
  }
  // Restores the components of beginWith, then puts this component's start value back.
  void Restore() override {
    if (restoring_) return;
    restoring_ = true;
    for (auto& other : beginWith)
      if (other) other->Restore();
    restoring_ = false;
    UpdateValue(start);
  }

  virtual void UpdateValue(T value) = 0;

  virtual void PlayTween() {
    if (restoreBeforeStart) Restore();
    pause = false;
    auto complete = [this](const EasingCompleteParms& parms) { OnCompleteTween(parms); };
    if (useCurve)
      tweener.Reset(duration, animCurve, complete, {});
    else
      tweener.Reset(duration, easingType, complete, {});
    tweener.LoopType(loopType, loopCount);
    tweener.Delay(delay);
    tweenValue = tweener.CreateTween(start, end);
  }

  virtual void OnCompleteTween(const EasingCompleteParms&) {
    if (std::shared_ptr<CompleteEvent> event = onCompleteEvent) event->Invoke();
    if (inActiveOnComplete) gameObject()->SetActive(false);
  }

  // Ends the tween where it is and raises the completion at once.
  void Stop() { tweener.ForceComplete(); }
  void Pause() { pause = true; }
  void Resume() { pause = false; }
  bool isPause() const { return pause; }
  // Asking may itself end a tween whose last pass is over, raising its completion.
  bool IsPlaying() { return !tweener.Completed(); }

  void AddOnComplete(CompleteEvent::Listener listener) {
    if (!onCompleteEvent) onCompleteEvent = std::make_shared<CompleteEvent>();
    onCompleteEvent->AddListener(std::move(listener));
  }
  // Drops every other listener, authored ones included.
  void SetOnComplete(CompleteEvent::Listener listener) {
    onCompleteEvent = std::make_shared<CompleteEvent>();
    onCompleteEvent->AddListener(std::move(listener));
  }

 protected:
  void OnEnable() override {
    if (playOnStart) PlayTween();
  }
  void Start() override {}
  void Update() override {
    if (pause || tweener.Completed()) return;
    tweener.Update(FrameTime());
    UpdateValue(tweenValue.Value());
  }

  virtual float FrameTime() const {
    return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  }

 private:
  bool beginning_ = false;
  bool restoring_ = false;
};

extern template class STweenBase<float>;
extern template class STweenBase<engine::Vector2>;
extern template class STweenBase<engine::Vector3>;
extern template class STweenBase<engine::Color>;
