#pragma once

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "game/tween/stween_base.h"

namespace engine {
class Graphic;
class SpriteRenderer;
}  // namespace engine

// Tints the object's interface graphic, or, without one, its sprite.
class STweenColor : public STweenBase<engine::Color> {
 public:
  void UpdateValue(engine::Color value) override;
  void PlayTween() override;

 protected:
  void Start() override;

 private:
  void Find();
  engine::Ref<engine::Graphic> graphic_;
  engine::Ref<engine::SpriteRenderer> sprite_;
  bool found_ = false;
};
