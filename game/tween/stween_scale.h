#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

// Scales the object (its local scale).
class STweenScale : public STweenBase<engine::Vector3> {
 public:
  void UpdateValue(engine::Vector3 value) override;
  // Exchanges start and end, so the next play runs the other way.
  void Swap();
};
