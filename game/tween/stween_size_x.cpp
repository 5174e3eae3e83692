/*
 * Writes the tweened value into sizeDelta.x and leaves the height unchanged.
 */
#include "game/tween/stween_size_x.h"

#include "engine/core/transform.h"

void STweenSizeX::UpdateValue(float value) {
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  engine::Vector2 size = rect->sizeDelta();
  size.x = value;
  rect->SetSizeDelta(size);
}
