#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

// Turns the object by interpolating Euler angles in degrees (not rotations), so a tween from 0
// to 360 makes a full turn.
class STweenRotate : public STweenBase<engine::Vector3> {
 public:
  void UpdateValue(engine::Vector3 value) override;
  void PlayTween() override;
};
