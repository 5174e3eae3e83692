#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Sets the width (sizeDelta x) of an interface rectangle; the height stays. Logs an error when
// played on an object that is not a rectangle.
class STweenSizeX : public STweenRectBase<float> {
 public:
  STweenSizeX() : STweenRectBase(true) {}
  void UpdateValue(float value) override;
};
