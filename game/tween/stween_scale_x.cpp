/*
 * Reads the local scale back at each write and replaces x.
 */
#include "game/tween/stween_scale_x.h"

#include "engine/core/transform.h"

void STweenScaleX::UpdateValue(float value) {
  engine::Vector3 s = transform()->localScale();
  s.x = value;
  transform()->SetLocalScale(s);
}
