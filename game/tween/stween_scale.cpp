/*
 * Writes the local scale; Swap leaves a running tween's interpolator unchanged, as PlayTween built
 * it earlier.
 */
#include "game/tween/stween_scale.h"

#include <utility>

#include "engine/core/transform.h"

void STweenScale::UpdateValue(engine::Vector3 value) {
  transform()->SetLocalScale(value);
}

void STweenScale::Swap() {
  std::swap(start, end);
}
