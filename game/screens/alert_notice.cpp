/*
 * Drives one reusable toast through showing, waiting and hiding. Show either restarts a visible
 * toast or activates a hidden one, whose OnEnable starts the fade-in. FadeIn arms a real-time
 * timer that leads to FadeOut, and the end of that fade deactivates the object. The handle
 * runDismiss is set only while a dismissal is pending.
 */
#include "game/screens/alert_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void AlertNotice::Show(const std::string& msg) {
  AlertNotice* notice = Instance();
  if (!notice) {
    engine::Log::Info("AlertNotice: {}", msg);
    return;
  }
  // A toast that is already active restarts here directly, even in the middle of its fade-out.
  if (notice->gameObject()->activeSelf())
    notice->FadeIn();
  else
    notice->gameObject()->SetActive(true);  // waking runs the fade-in
  if (notice->textMsg) notice->textMsg->SetText(msg);
}

engine::CanvasGroup* AlertNotice::Group() {
  // Looked up on first use and then kept; a group is added if the object has none, so callers need
  // no null check.
  if (!cgAlert) cgAlert = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!cgAlert) cgAlert = gameObject()->AddComponent<engine::CanvasGroup>();
  return cgAlert;
}

void AlertNotice::Start() {
  started_ = true;
  // Put away unless a message arrived before the first frame.
  if (!runDismiss) gameObject()->SetActive(false);
}

void AlertNotice::OnEnable() {
  // The toast's object is built active and put away at start; only later activations show it.
  if (started_) FadeIn();
}

void AlertNotice::OnDisable() {
  // Without this, a timer left from a toast hidden early could cut short the next one.
  CancelDismiss();
}

void AlertNotice::CancelDismiss() {
  if (runDismiss) runDismiss->Abort();
  runDismiss = nullptr;
}

void AlertNotice::FadeIn() {
  // The old timer and the old fade end first; otherwise the earlier message's dismissal would hide
  // the new one too soon, and two tweens would drive the same alpha.
  CancelDismiss();
  engine::CanvasGroup* group = Group();
  engine::Tweens::Kill(group);
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0.0f);
  engine::Tweens::FadeTo(group, 1.0f, FADE_TIME).SetIgnoreTimeScale();
  if (rtAlert) {
    engine::Tweens::Kill(rtAlert);
    engine::Vector2 at = rtAlert->anchoredPosition();
    rtAlert->SetAnchoredPosition({at.x, HIDE_POS_Y});
    engine::Tweens::AnchoredMoveYTo(rtAlert, SHOW_POS_Y, FADE_TIME)
        .SetEase(engine::Ease::OutCubic)
        .SetIgnoreTimeScale();
  }
  // The toast is read in real seconds, whatever the game's speed.
  runDismiss = Run::AfterRealtime(SHOW_TIME, [self = engine::Ref<AlertNotice>(this)] {
    if (self) self->FadeOut();
  });
}

void AlertNotice::FadeOut() {
  // The timer has just fired, so the handle is dropped and no longer stands for a pending
  // dismissal.
  runDismiss = nullptr;
  engine::CanvasGroup* group = Group();
  engine::Tweens::Kill(group);
  // A toast that is fading out lets touches through to what lies beneath it.
  group->SetBlocksRaycasts(false);
  engine::Tweens::FadeTo(group, 0.0f, FADE_TIME)
      .SetIgnoreTimeScale()
      .OnComplete([self = engine::Ref<AlertNotice>(this)] {
        if (!self) return;
        self->Group()->SetBlocksRaycasts(true);
        self->gameObject()->SetActive(false);
      });
}
