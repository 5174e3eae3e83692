/*
 * Slides a panel between y 0 and HIDE_CONTENT_POS_Y; each call stops the earlier move, so the
 * latest one decides where the panel ends.
 */
#include "game/screens/legion_ui.h"

#include "engine/tweening/tweens.h"
#include "engine/ui/rect_transform.h"

void LegionUI::Show() {
  if (!rtContnet) return;
  engine::Tweens::Kill(rtContnet);
  engine::Tweens::AnchoredMoveYTo(rtContnet, 0.0f, SLIDE_TIME).SetEase(engine::Ease::OutCubic);
}

void LegionUI::OnClickHide() {
  if (!rtContnet) return;
  engine::Tweens::Kill(rtContnet);
  engine::Tweens::AnchoredMoveYTo(rtContnet, HIDE_CONTENT_POS_Y, SLIDE_TIME)
      .SetEase(engine::Ease::OutCubic);
}
