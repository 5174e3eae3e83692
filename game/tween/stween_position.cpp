/*
 * Writes the tweened vector, z included, to a rectangle's anchored position or else to the local
 * position.
 */
#include "game/tween/stween_position.h"

#include "engine/core/transform.h"

void STweenPosition::UpdateValue(engine::Vector3 value) {
  if (engine::RectTransform* rect = Rect()) {
    rect->SetAnchoredPosition3D(value);
  } else {
    transform()->SetLocalPosition(value);
  }
}
