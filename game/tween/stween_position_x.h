#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Moves the anchored x of an interface rectangle, or the local x of any other object; the
// other coordinates stay. On game time it follows the smoothed frame time.
class STweenPositionX : public STweenRectBase<float> {
 public:
  void UpdateValue(float value) override;

 protected:
  float FrameTime() const override;
};
