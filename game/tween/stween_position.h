#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Moves the anchored position of an interface rectangle, or the local position of any other
// object.
class STweenPosition : public STweenBase<engine::Vector3> {
 public:
  void Restore() override;
  void UpdateValue(engine::Vector3 value) override;
  void PlayTween() override;

 protected:
  void Awake() override;

 private:
  void Find();
  engine::RectTransform* Rect();
  engine::Ref<engine::RectTransform> rect_;
  bool found_ = false;
};
