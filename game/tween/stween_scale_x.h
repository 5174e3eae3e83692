#pragma once

#include "game/tween/stween_base.h"

// Scales the object along x only; the other axes keep their scale.
class STweenScaleX : public STweenBase<float> {
 public:
  void UpdateValue(float value) override;
};
