/*
 * Runs the life of a self-contained popup, from building its template to destroying itself after
 * the hide animation. Show and Hide only set up tweens and flags; Update advances them, and the
 * alpha tween's completion calls OnCompleteShow or OnCompleteHide. A shared list of live popups,
 * in order of creation, serves the hide-all calls and decides which popup the back key closes. The
 * shared popupCount follows enabling and disabling.
 */
#include "game/screens/ue_popup.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "game/screens/sound_manager.h"
#include "game/screens/ue_popup_background.h"

namespace {

void PlayCancel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCancel();
}

}  // namespace

std::vector<UEPopup*>& UEPopup::Live() {
  // Created on first use, so it is ready for whichever popup is constructed first. New popups go
  // to the end, which IsTopShowing relies on.
  static std::vector<UEPopup*> live;
  return live;
}

UEPopup::UEPopup() {
  Live().push_back(this);
}

UEPopup::~UEPopup() {
  std::erase(Live(), this);
  // Covers a popup destroyed while still counted; counted_ keeps the count from dropping twice.
  if (counted_) --popupCount;
}

engine::GameObject* UEPopup::Build(std::string_view path) {
  const engine::Template* t = engine::Resources::Load(path);
  if (!t) {
    engine::Log::Warning("UEPopup: nothing is registered at {}", path);
    return nullptr;
  }
  return engine::Instantiate(*t);
}

void UEPopup::OnEnable() {
  if (!counted_) {
    counted_ = true;
    ++popupCount;
  }
}

void UEPopup::OnDisable() {
  if (counted_) {
    counted_ = false;
    --popupCount;
  }
}

void UEPopup::Show(float tweenDuration, bool usingScaleAnim) {
  // Runs on the first Show and on one after a Hide, which clears the flag. The body starts
  // transparent, and at its begin scale if it is to swell, so it is not seen at full size before
  // the first tween step.
  if (!initialized) {
    gameObject()->SetActive(true);
    if (popBody) {
      bodyCanvasGroup = popBody->gameObject()->GetComponent<engine::CanvasGroup>();
      if (!bodyCanvasGroup)
        bodyCanvasGroup = popBody->gameObject()->AddComponent<engine::CanvasGroup>();
      bodyCanvasGroup->SetAlpha(0.0f);
      if (usingScaleAnim) popBody->SetLocalScale(bodyScaleBeginValue);
    }
    initialized = true;
  }
  if (darkBackground) darkBackground->Show(tweenDuration);
  if (usingScaleAnim) {
    bodyScaleTweener.Reset(tweenDuration, SimpleTweenerEx::EasingType::BackEasginInOut);
    bodyScaleTweenValue = bodyScaleTweener.CreateTween(bodyScaleBeginValue, bodyScaleEndValue);
  }
  // The alpha tween alone reports completion, so it runs even when no scale animation is wanted.
  alphaTweener.Reset(tweenDuration, SimpleTweenerEx::EasingType::LinearEasing,
                     [this](const EasingCompleteParms& parms) { OnCompleteShow(parms); });
  alphaTweenValue = alphaTweener.CreateTween(0.0f, 1.0f);
  showing = true;
}

void UEPopup::Hide(float tweenDuration, bool usingScaleAnim) {
  // Hide clears showing at once, so a second call during the animation cannot restart it or run
  // the completion twice.
  if (!showing) return;
  if (darkBackground) darkBackground->Hide(tweenDuration);
  // The body leaves in half the time: 0.1 s for the default 0.2 s. The background gets the full
  // duration because it halves it itself, so both end together.
  const float half = tweenDuration * 0.5f;
  if (usingScaleAnim) {
    bodyScaleTweener.Reset(half, SimpleTweenerEx::EasingType::BackEasginIn);
    bodyScaleTweenValue = bodyScaleTweener.CreateTween(bodyScaleEndValue, bodyScaleBeginValue);
  }
  alphaTweener.Reset(half, SimpleTweenerEx::EasingType::LinearEasing,
                     [this](const EasingCompleteParms& parms) { OnCompleteHide(parms); });
  alphaTweenValue = alphaTweener.CreateTween(1.0f, 0.0f);
  showing = false;
  initialized = false;
}

void UEPopup::OnCompleteShow(const EasingCompleteParms&) {
  completeShow = true;
}

void UEPopup::OnCompleteHide(const EasingCompleteParms&) {
  completeHide = true;
  gameObject()->SetActive(false);
  if (onCompleteHide) {
    // The callback is moved out and the member cleared before the call, so one set from inside it
    // is not wiped. The object is destroyed only after the callback returns.
    DelOnCompleteHide callback = std::move(onCompleteHide);
    onCompleteHide = nullptr;
    callback();
  }
  engine::Destroy(gameObject());
}

void UEPopup::OnClickClose() {
  PlayCancel();
  Hide(DEFAULT_TWEEN_DURATION, true);
}

void UEPopup::OnClickDarkBackground() {
  // A tap outside counts only once the popup has fully appeared and is not already leaving.
  // OnClickClose has no such test, so the close button also works during the show animation.
  if (!canBackgroundClose || !completeShow || !showing) return;
  PlayCancel();
  Hide(DEFAULT_TWEEN_DURATION, true);
}

void UEPopup::HideAll() {
  // Works on a copy, since hiding may change the live list. Each pointer is looked up in the live
  // list before it is used, as an earlier step may have destroyed that popup.
  std::vector<UEPopup*> live = Live();
  for (UEPopup* p : live)
    if (std::find(Live().begin(), Live().end(), p) != Live().end() && !p->IsDestroying())
      p->Hide(DEFAULT_TWEEN_DURATION, true);
}

void UEPopup::HideAllForReset() {
  std::vector<UEPopup*> live = Live();
  // Skips Hide and its tween, so OnCompleteHide is not reached from here and its callback does not
  // run.
  for (UEPopup* p : live)
    if (std::find(Live().begin(), Live().end(), p) != Live().end() && !p->IsDestroying())
      engine::DestroyImmediate(p->gameObject());
}

float UEPopup::GetCameraDepthMax() const {
  // This is also the answer when there are no cameras, and a camera below -100 does not lower it.
  float depth = -100.0f;
  for (const engine::Camera* c : cameras)
    if (c) depth = std::max(depth, c->depth());
  return depth;
}

void UEPopup::SetCameraDepth(float startDepth) {
  // Cameras get consecutive depths in list order: from 10, three get 10, 11 and 12. A null entry
  // leaves its number unused.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i]) cameras[i]->SetDepth(startDepth + static_cast<float>(i));
}

bool UEPopup::IsTopShowing() const {
  const auto& live = Live();
  // Searches from the newest back, passing over popups that are hiding, being destroyed or
  // disabled; the first one left is the top.
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    const UEPopup* p = *it;
    if (p->showing && !p->IsDestroying() && p->isActiveAndEnabled()) return p == this;
  }
  return false;
}

void UEPopup::Update() {
  // Unscaled time keeps popups moving while the game is paused or sped up.
  const float dt = engine::Time::unscaledDeltaTime();
  if (!bodyScaleTweener.Completed()) {
    bodyScaleTweener.Update(dt);
    if (popBody) popBody->SetLocalScale(bodyScaleTweenValue.Value());
  }
  if (!alphaTweener.Completed()) {
    alphaTweener.Update(dt);
    if (bodyCanvasGroup) bodyCanvasGroup->SetAlpha(alphaTweenValue.Value());
  }
  // The alpha update above may have just finished the hide, so the flag is tested after it and not
  // at the start.
  if (completeHide) return;
  // The back key closes the newest dialog only, once it has finished showing, and only when it
  // may be closed without an answer.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && canBackgroundClose && completeShow &&
      showing && IsTopShowing() && backKeyFrame_ != engine::Time::frameCount()) {
    // The frame is shared by all popups. Once this one hides, the popup beneath becomes the top,
    // and without the mark its own Update could take the same key press in this frame.
    backKeyFrame_ = engine::Time::frameCount();
    Hide(DEFAULT_TWEEN_DURATION, true);
  }
}
