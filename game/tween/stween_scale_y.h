#pragma once

#include "game/tween/stween_base.h"

// Scales the object along y only; the other axes keep their scale.
class STweenScaleY : public STweenBase<float> {
 public:
  void UpdateValue(float value) override;
};
