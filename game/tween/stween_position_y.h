#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Moves the anchored y of an interface rectangle, or the local y of any other object.
class STweenPositionY : public STweenBase<float> {
 public:
  void Restore() override;
  void UpdateValue(float value) override;
  void PlayTween() override;

 protected:
  void Awake() override;

 private:
  void Find();
  engine::RectTransform* Rect();
  engine::Ref<engine::RectTransform> rect_;
  bool found_ = false;
};
