/*
 * Fades the dark cover behind a popup and switches whether it catches touches. Show and Hide set
 * up the alpha tween, Update advances it, and its completion calls SetCatching.
 */
#include "game/screens/ue_popup_background.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

engine::CanvasGroup* UEPopupBackground::Group() {
  // Looked up on each Show and Hide and added if missing, so SetCatching and Update have a group
  // to work on.
  canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  return canvasGroup;
}

void UEPopupBackground::SetCatching(bool catching) {
  if (!canvasGroup) return;
  canvasGroup->SetBlocksRaycasts(catching);
  canvasGroup->SetInteractable(catching);
}

void UEPopupBackground::Show(float tweenDuration) {
  Group()->SetAlpha(0.0f);
  gameObject()->SetActive(true);
  // The fade takes half the popup's duration: 0.1 s of 0.2 s.
  alphaTweener.Reset(tweenDuration * 0.5f, SimpleTweenerEx::EasingType::LinearEasing,
                     [this](const EasingCompleteParms&) { SetCatching(true); });
  alphaTweenValue = alphaTweener.CreateTween(0.0f, alphaValue);
}

void UEPopupBackground::Hide(float tweenDuration) {
  Group();
  // Catching is turned off only when the fade ends, so a closing cover does not let touches
  // through early.
  alphaTweener.Reset(tweenDuration * 0.5f, SimpleTweenerEx::EasingType::LinearEasing,
                     [this](const EasingCompleteParms&) { SetCatching(false); });
  alphaTweenValue = alphaTweener.CreateTween(alphaValue, 0.0f);
}

void UEPopupBackground::Update() {
  if (alphaTweener.Completed()) return;
  // Real time, like the popup body, so both fades keep step at any game speed.
  alphaTweener.Update(engine::Time::unscaledDeltaTime());
  if (canvasGroup) canvasGroup->SetAlpha(alphaTweenValue.Value());
}
