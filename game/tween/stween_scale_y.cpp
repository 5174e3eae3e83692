#include "game/tween/stween_scale_y.h"

#include "engine/core/transform.h"

void STweenScaleY::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenScaleY::UpdateValue(float value) {
  engine::Vector3 s = transform()->localScale();
  s.y = value;
  transform()->SetLocalScale(s);
}
