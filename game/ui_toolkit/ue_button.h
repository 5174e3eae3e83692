#pragma once

#include <cstdint>

#include "engine/core/coroutine.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "game/tween/simple_tweener.h"
#include "game/tween/tween_lerp.h"

// How a button answers a press.
enum class UEReactionType : int32_t {
  None = 0,    // the plain button
  Jelly = 1,   // squashes, then wobbles back
  Punch = 11,  // swells, then springs back
};

// The game's button: it squashes while pressed and wobbles or springs back when released. The
// reaction runs on real time, so it looks the same at any game speed. A press that slid off the
// button fires no click, and one press fires at most one click.
class UEButton : public engine::Button {
 public:
  UEReactionType ReactionType() const { return reactionType; }
  void SetReactionType(UEReactionType type) { reactionType = type; }

  // Fires the click of the current press unless it was cancelled or has fired already.
  void ForceClick();
  // Waits until that much real time has passed (checked once per frame).
  engine::Coroutine WaitForRealSeconds(float seconds);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnMove(engine::AxisEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool isButtonPressed() const { return buttonPressed; }
  bool isClickCancelled() const { return cancelClick; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlayScale(float duration, float fromX, float toX, float fromY, float toY);
  void BackToNormal();
  // Sliding off (or navigating away) cancels the press in progress.
  void CancelPress();
  void StopJelly();
  engine::Coroutine JellySequence();

  UEReactionType reactionType = UEReactionType::None;
  engine::Vector3 localScale;
  SimpleTweener tweenScaleX;
  SimpleTweener tweenScaleY;
  TweenLerp<float> tweenScaleXValue;
  TweenLerp<float> tweenScaleYValue;
  bool cancelClick = false;
  bool clickInvoked = false;
  bool buttonPressed = false;
  engine::CoroutineHandle jelly_;
};
