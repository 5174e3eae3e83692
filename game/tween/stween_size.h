#pragma once

#include "engine/math/vector.h"
#include "game/tween/stween_rect_base.h"

// Sets the size (sizeDelta) of an interface rectangle. Logs an error when played on an object
// that is not a rectangle.
class STweenSize : public STweenRectBase<engine::Vector2> {
 public:
  STweenSize() : STweenRectBase(true) {}
  void UpdateValue(engine::Vector2 value) override;
};
