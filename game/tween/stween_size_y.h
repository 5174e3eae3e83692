#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Sets the height (sizeDelta y) of an interface rectangle; the width stays. Logs an error when
// played on an object that is not a rectangle.
class STweenSizeY : public STweenRectBase<float> {
 public:
  STweenSizeY() : STweenRectBase(true) {}
  void UpdateValue(float value) override;
};
