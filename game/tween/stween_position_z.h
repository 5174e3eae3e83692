#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Moves the local z of an object that is not an interface rectangle; a rectangle keeps its
// place.
class STweenPositionZ : public STweenBase<float> {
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
