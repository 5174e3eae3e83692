/*
 * Replaces z in the local position read back at each write; on a rectangle the tweened value is
 * not used.
 */
#include "game/tween/stween_position_z.h"

#include "engine/core/transform.h"

void STweenPositionZ::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    rect->SetAnchoredPosition(rect->anchoredPosition());
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.z = value;
    transform()->SetLocalPosition(p);
  }
}
