/*
 * Writes the tweened size to the rectangle; without one, the write is skipped.
 */
#include "game/tween/stween_size.h"

#include "engine/core/transform.h"

void STweenSize::UpdateValue(engine::Vector2 value) {
  if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta(value);
}
