#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Moves the anchored y of an interface rectangle, or the local y of any other object.
class STweenPositionY : public STweenRectBase<float> {
 public:
  void UpdateValue(float value) override;
};
