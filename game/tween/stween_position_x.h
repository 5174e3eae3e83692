#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Moves the anchored x of an interface rectangle, or the local x of any other object; the
// other coordinates stay. On game time it follows the smoothed frame time.
class STweenPositionX : public STweenBase<float> {
 public:
  void Restore() override;
  void UpdateValue(float value) override;
  void PlayTween() override;

 protected:
  void Awake() override;
  float FrameTime() const override;

 private:
  void Find();
  engine::RectTransform* Rect();
  engine::Ref<engine::RectTransform> rect_;
  bool found_ = false;
};
