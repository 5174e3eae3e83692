/*
 * Writes the tweened Euler angles; playing applies start first, whatever restoreBeforeStart says.
 */
#include "game/tween/stween_rotate.h"

#include "engine/core/transform.h"

void STweenRotate::PlayTween() {
  UpdateValue(start);
  STweenBase::PlayTween();
}

void STweenRotate::UpdateValue(engine::Vector3 value) {
  transform()->SetLocalEulerAngles(value);
}
