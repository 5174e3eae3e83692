/*
 * Animates a managed popup in and out and puts it away afterwards. Show and Hide stop the running
 * tweens, set the shown flag and start what animType selects; Fade, Bubble and Slide share the
 * same fade of the canvas group. The end of the fade-out leads to HideComplete, the manager's
 * layer check, and then destruction or deactivation. The None type has no fade, so its Hide calls
 * HideComplete and deactivates the object at once.
 */
#include "game/screens/popup_base.h"

#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"

namespace {
constexpr engine::Vector3 kFolded{0.0f, 0.0f, 1.0f};
constexpr engine::Vector3 kUnfolded{1.0f, 1.0f, 1.0f};
}  // namespace

// Looks for the group on the popup's object, adds one if there is none, and keeps the result for
// later calls.
engine::CanvasGroup* PopupBase::Group() {
  if (!canvasGroup) canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  return canvasGroup;
}

void PopupBase::StopTweens() {
  if (canvasGroup) engine::Tweens::Kill(canvasGroup);
  if (rtContent) engine::Tweens::Kill(rtContent);
}

void PopupBase::Show() {
  // A popup may be shown again while it is still fading out; the old tweens would pull against the
  // new ones.
  StopTweens();
  shown_ = true;
  switch (animType) {
    case eAnimType::Fade:
      FadeIn();
      break;
    case eAnimType::Bubble:
      FadeIn();
      if (rtContent) {
        rtContent->SetLocalScale(kFolded);
        engine::Tweens::ScaleTo(rtContent, kUnfolded, FADE_DURATION).SetEase(engine::Ease::OutBack);
      }
      break;
    case eAnimType::Slide:
      FadeIn();
      if (rtContent) {
        engine::Vector2 at = rtContent->anchoredPosition();
        // The slide starts one panel height below y 0 and keeps x: a panel 400 high starts at -400
        // and rises to 0.
        rtContent->SetAnchoredPosition({at.x, -rtContent->rect().height});
        engine::Tweens::AnchoredMoveYTo(rtContent, 0.0f, FADE_DURATION)
            .SetEase(engine::Ease::OutCubic);
      }
      break;
    case eAnimType::None:
      gameObject()->SetActive(true);
      break;
  }
}

void PopupBase::FadeIn() {
  gameObject()->SetActive(true);
  engine::CanvasGroup* group = Group();
  engine::Tweens::Kill(group);
  group->SetBlocksRaycasts(true);
  // Undoes what FadeOut switched off; a popup kept for reuse would otherwise come back with dead
  // buttons.
  group->SetInteractable(true);
  group->SetAlpha(0.0f);
  engine::Tweens::FadeTo(group, 1.0f, FADE_DURATION).SetIgnoreTimeScale();
}

void PopupBase::Hide() {
  StopTweens();
  shown_ = false;
  switch (animType) {
    case eAnimType::Fade:
      FadeOut();
      break;
    case eAnimType::Bubble:
      FadeOut();
      if (rtContent)
        engine::Tweens::ScaleTo(rtContent, kFolded, FADE_DURATION).SetEase(engine::Ease::InBack);
      break;
    case eAnimType::Slide:
      FadeOut();
      if (rtContent)
        engine::Tweens::AnchoredMoveYTo(rtContent, -rtContent->rect().height, FADE_DURATION)
            .SetEase(engine::Ease::OutCubic);
      break;
    case eAnimType::None:
      HideComplete();
      gameObject()->SetActive(false);
      break;
  }
}

void PopupBase::FadeOut() {
  engine::CanvasGroup* group = Group();
  engine::Tweens::Kill(group);
  // The buttons of a closing popup no longer answer: a second click on a dialog's button during
  // its fade-out would run the button's action twice.
  group->SetInteractable(false);
  engine::Tweens::FadeTo(group, 0.0f, FADE_DURATION)
      .SetIgnoreTimeScale()
      .OnComplete([self = engine::Ref<PopupBase>(this)] {
        // The reference reads as null once the popup is destroyed, so a fade that outlives its
        // popup does nothing here.
        if (self) self->FadeOutComplete();
      });
}

void PopupBase::FadeOutComplete() {
  Group()->SetBlocksRaycasts(true);
  // Runs before the popup is destroyed or deactivated, so an override can still use its members,
  // as PopupLegion does to return its cards.
  HideComplete();
  PopupManager::CheckLayer();
  if (DestroyedOnHide())
    PopupManager::DestroyPopup(this);
  else
    gameObject()->SetActive(false);
}

void PopupBase::OnClickClose() {
  // The manager finds the popup by type, so popupType has to be set before the close button can
  // work.
  PopupManager::Hide(popupType);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

void PopupBase::OnDisable() {
  PopupManager::RemoveStackEntryOf(this);
}
