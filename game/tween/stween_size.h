#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "game/tween/stween_base.h"

namespace engine {
class RectTransform;
}

// Sets the size (sizeDelta) of an interface rectangle. Works only on an interface rectangle; on any other object it
// logs an error when played and animates nothing.
class STweenSize : public STweenBase<engine::Vector2> {
 public:
  void Restore() override;
  void UpdateValue(engine::Vector2 value) override;
  void PlayTween() override;

 protected:
  void Awake() override;

 private:
  void Find();
  engine::RectTransform* Rect();
  engine::Ref<engine::RectTransform> rect_;
  bool found_ = false;
};
