#pragma once

#include "engine/core/object.h"
#include "game/tween/stween_base.h"

namespace engine {
class CanvasGroup;
}

// Fades the object's opacity group, or, without one, the opacity of its interface graphic.
class STweenAlpha : public STweenBase<float> {
 public:
  void UpdateValue(float value) override;
  void PlayTween() override;

 protected:
  void Awake() override;

 private:
  void Find();
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  bool found_ = false;
};
