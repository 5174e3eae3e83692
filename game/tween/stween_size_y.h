#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Sets the height (sizeDelta y) of an interface rectangle; the width stays. Works only on an interface rectangle; on any other object it
// logs an error when played and animates nothing.
class STweenSizeY : public STweenBase<float> {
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
