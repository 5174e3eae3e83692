#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// The splash: the painted logo grows in, the name fades in under it, the whole holds for a
// moment and then the game moves on to the start-up scene. The parts are wired by the scene.
class SplashUI : public engine::Behaviour {
 public:
  static constexpr float ANIM_DURATION = 1.5f;  // real time, from the first frame to the switch

  engine::RectTransform* rtLogo = nullptr;   // grows from LOGO_START_SCALE to 1
  engine::CanvasGroup* cgLogo = nullptr;     // fades in with it
  engine::CanvasGroup* cgTitle = nullptr;    // fades in after it
  engine::RectTransform* rtShine = nullptr;  // a glint that sweeps across the logo

  static constexpr float LOGO_START_SCALE = 0.6f;

  // The animation has ended: on to the start-up scene.
  void OnFinishAnim();
  bool finished() const { return finished_; }

 protected:
  void Start() override;

 private:
  engine::Coroutine PlayAnim();
  bool finished_ = false;
};
