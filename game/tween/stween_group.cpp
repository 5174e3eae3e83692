/*
 * Passes each call on to the listed tweens; both methods share busy_, so neither can run inside
 * the other.
 */
#include "game/tween/stween_group.h"

void STweenGroup::Begin() {
  if (busy_) return;
  busy_ = true;
  for (auto& tween : stweens)
    if (tween) tween->Begin();
  busy_ = false;
}

void STweenGroup::Restore() {
  if (busy_) return;
  busy_ = true;
  for (auto& tween : stweens)
    if (tween) tween->Restore();
  busy_ = false;
}
