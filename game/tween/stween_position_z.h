#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Moves the local z of an object that is not an interface rectangle; a rectangle keeps its
// place (its anchored position is written back as it is).
class STweenPositionZ : public STweenRectBase<float> {
 public:
  void UpdateValue(float value) override;
};
