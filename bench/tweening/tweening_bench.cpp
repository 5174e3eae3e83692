// Frame cost of the platform tweens and of the game's own tweeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "game/tween/simple_tweener_ex.h"
#include "game/tween/tween_lerp.h"

namespace {

// One frame with `range(0)` running platform tweens (scale and position, half on unscaled time).
void BM_PlatformTweenFrame(benchmark::State& state) {
  engine::Application::Reset();
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::GameObject*> targets;
  for (int i = 0; i < count / 2; ++i) targets.push_back(engine::GameObject::Create("t"));
  for (size_t i = 0; i < targets.size(); ++i) {
    engine::Tweens::ScaleTo(targets[i]->transform(), 2.0f, 1e6f).SetIgnoreTimeScale(i % 2 == 0);
    engine::Tweens::LocalMoveXTo(targets[i]->transform(), 5.0f, 1e6f)
        .SetEase(engine::Ease::OutBack);
  }
  for (auto _ : state) engine::Application::Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
  engine::Tweens::KillAll();
  engine::Application::Reset();
}
BENCHMARK(BM_PlatformTweenFrame)->Arg(0)->Arg(100)->Arg(1000);

// Advancing the game's tweener and reading its interpolated vector, as a popup does each frame.
void BM_SimpleTweenerExUpdate(benchmark::State& state) {
  SimpleTweenerEx tweener;
  tweener.Reset(1e6f, SimpleTweenerEx::EasingType::BackEasginInOut);
  tweener.LoopType(TweenLoopType::Yoyo, 0);
  TweenLerp<engine::Vector3> value =
      tweener.CreateTween(engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 1));
  for (auto _ : state) {
    tweener.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(value.Value());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimpleTweenerExUpdate);

}  // namespace

BENCHMARK_MAIN();
