/*
 * Drives the splash from a single clock in unscaled seconds, from which each wired part works out
 * its own progress, and moves on to the main scene when the clock reaches its end.
 */
#include "game/app/startup/splash_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tweening/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/app/startup/game_scene_manager.h"

namespace {
// Progress of a part of the animation that runs from `from` to `to` seconds.
float Phase(float t, float from, float to) {
  // From 0.45 to 0.9, t = 0.675 gives 0.5; outside the span the result stays at 0 or 1.
  return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}
}  // namespace

void SplashUI::Start() {
  StartCoroutine(PlayAnim());
}

engine::Coroutine SplashUI::PlayAnim() {
  float t = 0.0f;
  float shineStart = rtShine ? rtShine->anchoredPosition().x : 0.0f;
  for (;;) {
    float logo = engine::ApplyEase(engine::Ease::OutBack, Phase(t, 0.0f, 0.55f));
    if (rtLogo) {
      // OutBack runs past 1 before it settles, so the logo briefly grows beyond its full size.
      float s = LOGO_START_SCALE + (1.0f - LOGO_START_SCALE) * logo;
      rtLogo->SetLocalScale({s, s, 1.0f});
    }
    if (cgLogo) cgLogo->SetAlpha(Phase(t, 0.0f, 0.35f));
    if (cgTitle) cgTitle->SetAlpha(engine::ApplyEase(engine::Ease::OutQuad, Phase(t, 0.45f, 0.9f)));
    if (rtShine) {
      engine::Vector2 p = rtShine->anchoredPosition();
      rtShine->SetAnchoredPosition({shineStart + 900.0f * Phase(t, 0.6f, 1.1f), p.y});
    }
    // Tested after the parts are set, so the final pose is applied before the scene changes.
    if (t >= ANIM_DURATION) break;
    co_await engine::WaitForNextFrame{};
    t += engine::Time::unscaledDeltaTime();
  }
  OnFinishAnim();
}

void SplashUI::OnFinishAnim() {
  if (finished_) return;
  finished_ = true;
  GameSceneManager::MoveScene(Scene::Main, true);
}
