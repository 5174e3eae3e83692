#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Moves the anchored position of an interface rectangle, or the local position of any other
// object.
class STweenPosition : public STweenRectBase<engine::Vector3> {
 public:
  void UpdateValue(engine::Vector3 value) override;
};
