#pragma once

#include "engine/core/behaviour.h"
#include "game/tween/simple_tweener_ex.h"
#include "game/tween/tween_lerp.h"

namespace engine {
class CanvasGroup;
}

// The dimmed full-screen layer behind a message dialog. It fades in over half the dialog's
// duration, on real time, and only then takes pointer hits (its button closes the dialog when
// the dialog allows it).
class UEPopupBackground : public engine::Behaviour {
 public:
  float alphaValue = 0.8f;
  SimpleTweenerEx alphaTweener;
  TweenLerp<float> alphaTweenValue;
  engine::CanvasGroup* canvasGroup = nullptr;

  void Show(float tweenDuration);
  void Hide(float tweenDuration);

 protected:
  void Update() override;

 private:
  engine::CanvasGroup* Group();
  void SetCatching(bool catching);
};
