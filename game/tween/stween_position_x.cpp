/*
 * Replaces x in the position read back at each write, so changes made elsewhere to the other
 * coordinates survive.
 */
#include "game/tween/stween_position_x.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void STweenPositionX::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    engine::Vector2 p = rect->anchoredPosition();
    p.x = value;
    rect->SetAnchoredPosition(p);
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.x = value;
    transform()->SetLocalPosition(p);
  }
}

// On game time, smoothDeltaTime takes the place of the deltaTime that STweenBase uses.
float STweenPositionX::FrameTime() const {
  return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::smoothDeltaTime();
}
