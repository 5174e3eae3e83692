/*
 * Writes the tweened opacity to the cached group, or looks up a graphic on each write when there
 * is none.
 */
#include "game/tween/stween_alpha.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

void STweenAlpha::Awake() {
  Find();
}

void STweenAlpha::Find() {
  canvasGroup_ = GetComponent<engine::CanvasGroup>();
  found_ = true;
}

void STweenAlpha::PlayTween() {
  STweenBase::PlayTween();
  // Shows start at once, even with restoreBeforeStart off or a delay pending.
  UpdateValue(start);
}

void STweenAlpha::UpdateValue(float value) {
  if (!found_) Find();  // played before the object first woke
  if (engine::CanvasGroup* group = canvasGroup_.get()) {
    group->SetAlpha(value);
  } else if (auto* graphic = GetComponent<engine::Graphic>()) {
    graphic->SetAlpha(value);
  }
}
