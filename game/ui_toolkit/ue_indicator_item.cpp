/*
 * Starts a linear tween, 0 to 1 for on and 1 to 0 for off, if onImage is set.
 */
#include "game/ui_toolkit/ue_indicator_item.h"

#include "game/tween/stween_alpha.h"

void UEIndicatorItem::OnOff(bool on) {
  if (!onImage) return;
  using Easing = SimpleTweenerEx::EasingType;
  if (on)
    onImage->Begin(0.0f, 1.0f, Easing::LinearEasing);
  else
    onImage->Begin(1.0f, 0.0f, Easing::LinearEasing);
}
