/*
 * Replaces y in the position read back at each write, anchored for a rectangle and local
 * otherwise.
 */
#include "game/tween/stween_position_y.h"

#include "engine/core/transform.h"

void STweenPositionY::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    engine::Vector2 p = rect->anchoredPosition();
    p.y = value;
    rect->SetAnchoredPosition(p);
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.y = value;
    transform()->SetLocalPosition(p);
  }
}
