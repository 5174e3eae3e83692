#include "game/ui_toolkit/ue_button.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/tween/easing_object.h"

namespace {
// Scales are shown in whole hundredths, so the wobble settles on exact values.
float Hundredths(float v) {
  return engine::Mathf::Round(v * 100.0f) / 100.0f;
}
}  // namespace

void UEButton::Start() {
  engine::Button::Start();
  localScale = transform()->localScale();
}

void UEButton::OnEnable() {
  engine::Button::OnEnable();
  if (localScale == engine::Vector3::zero())
    localScale = transform()->localScale();
  else
    transform()->SetLocalScale(localScale);
}

void UEButton::OnDisable() {
  engine::Button::OnDisable();
  StopJelly();
  tweenScaleX.Kill();
  tweenScaleY.Kill();
  buttonPressed = false;
  transform()->SetLocalScale(localScale);
}

void UEButton::Update() {
  engine::Button::Update();
  if (tweenScaleX.Completed()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  tweenScaleX.Update(dt);
  tweenScaleY.Update(dt);
  transform()->SetLocalScale(
      {Hundredths(tweenScaleXValue.Value()), Hundredths(tweenScaleYValue.Value()), 1.0f});
}

void UEButton::PlayScale(float duration, float fromX, float toX, float fromY, float toY) {
  tweenScaleX.Reset(duration, EasingObject::LinearEasing);
  tweenScaleY.Reset(duration, EasingObject::LinearEasing);
  tweenScaleXValue = tweenScaleX.CreateTween(fromX, toX);
  tweenScaleYValue = tweenScaleY.CreateTween(fromY, toY);
}

void UEButton::BackToNormal() {
  StopJelly();
  const engine::Vector3 shown = transform()->localScale();
  const float x = tweenScaleXValue.enabled ? tweenScaleXValue.Value() : shown.x;
  const float y = tweenScaleYValue.enabled ? tweenScaleYValue.Value() : shown.y;
  PlayScale(0.2f, x, 1.0f, y, 1.0f);
}

void UEButton::StopJelly() {
  if (jelly_.IsRunning()) StopCoroutine(jelly_);
  jelly_ = {};
}

void UEButton::OnPointerDown(engine::PointerEventData& eventData) {
  if (reactionType == UEReactionType::None) return;
  engine::Button::OnPointerDown(eventData);
  cancelClick = false;
  clickInvoked = false;
  buttonPressed = true;
  // Over a wobble still under way, the squash shows until the wobble's next step replaces it.
  if (reactionType == UEReactionType::Jelly)
    PlayScale(0.15f, 1.0f, 1.248f, 1.0f, 0.904f);
  else
    PlayScale(0.15f, 1.0f, 1.1f, 1.0f, 1.1f);
}

void UEButton::OnPointerUp(engine::PointerEventData& eventData) {
  if (reactionType == UEReactionType::None || cancelClick) return;
  engine::Button::OnPointerUp(eventData);
  buttonPressed = false;
  if (reactionType == UEReactionType::Punch) {
    BackToNormal();
  } else if (isActiveAndEnabled()) {
    StopJelly();
    jelly_ = StartCoroutine(JellySequence());
  }
}

void UEButton::CancelPress() {
  if (!buttonPressed) return;
  cancelClick = true;
  buttonPressed = false;
  BackToNormal();
}

void UEButton::OnPointerExit(engine::PointerEventData& eventData) {
  if (reactionType == UEReactionType::None) return;
  engine::Button::OnPointerExit(eventData);
  CancelPress();
}

void UEButton::OnMove(engine::AxisEventData& eventData) {
  if (reactionType == UEReactionType::None) return;
  engine::Button::OnMove(eventData);
  CancelPress();
}

void UEButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (reactionType == UEReactionType::None) {
    engine::Button::OnPointerClick(eventData);
    return;
  }
  clickInvoked = false;
  ForceClick();
}

void UEButton::ForceClick() {
  if (cancelClick || clickInvoked) return;
  clickInvoked = true;
  // Press raises the click only while the button is active and interactable, like the plain
  // button: a button switched off (or under a group that blocks interaction) stays silent.
  Press();
}

engine::Coroutine UEButton::WaitForRealSeconds(float seconds) {
  const double start = engine::Time::realtimeSinceStartup();
  // Compared in single precision, like the seconds asked for: 0.15f is a hair above 0.15, and
  // nine frames of 1/60 s must count as 0.15 s, not as a frame short of it.
  while (static_cast<float>(engine::Time::realtimeSinceStartup() - start) < seconds)
    co_await engine::WaitForNextFrame{};
}

engine::Coroutine UEButton::JellySequence() {
  PlayScale(0.1f, 1.248f, 0.92f, 0.904f, 1.12f);
  co_await WaitForRealSeconds(0.15f);
  PlayScale(0.15f, 0.92f, 1.112f, 1.12f, 0.888f);
  co_await WaitForRealSeconds(0.15f);
  // The third step starts y from the press depth, not from where the second step ended.
  PlayScale(0.15f, 1.112f, 0.944f, 0.904f, 1.0f);
  co_await WaitForRealSeconds(0.15f);
  PlayScale(0.2f, 0.944f, 1.04f, 1.0f, 0.976f);
  co_await WaitForRealSeconds(0.2f);
  PlayScale(0.15f, 1.04f, 1.0f, 0.976f, 1.0f);
}
