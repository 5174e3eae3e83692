/*
 * Writes the tweened value into sizeDelta.y and leaves the width unchanged.
 */
#include "game/tween/stween_size_y.h"

#include "engine/core/transform.h"

void STweenSizeY::UpdateValue(float value) {
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  engine::Vector2 size = rect->sizeDelta();
  size.y = value;
  rect->SetSizeDelta(size);
}
