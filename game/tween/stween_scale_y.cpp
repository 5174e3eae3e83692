/*
 * Replaces y in the local scale as it stands at each write.
 */
#include "game/tween/stween_scale_y.h"

#include "engine/core/transform.h"

void STweenScaleY::UpdateValue(float value) {
  engine::Vector3 s = transform()->localScale();
  s.y = value;
  transform()->SetLocalScale(s);
}
