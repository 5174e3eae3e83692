// A rendered 1280 × 720 frame through the software renderer: 300 sprites in the world and 50
// text labels on an interface canvas. Run with --benchmark_repetitions=10 for the median.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {
using namespace engine;

void BuildScene(int sprites, int labels) {
  Application::Reset();
  Random::InitState(7);
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->SetOrthographicSize(5);

  std::shared_ptr<Sprite> art[] = {ProceduralArt::Coin(64), ProceduralArt::Jewel(64), ProceduralArt::Star(64),
                                   ProceduralArt::Chest(64), ProceduralArt::Circle(64, Color::FromHex(0x88CC44))};
  for (int i = 0; i < sprites; ++i) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition({Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(art[i % 5]);
    sr->SetSortingOrder(Random::Range(0, 1000));
    sr->SetFlipX(i % 3 == 0);
  }

  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  auto panel = ProceduralArt::RoundedPanel(12, Color(0, 0, 0, 0.5f));
  for (int i = 0; i < labels; ++i) {
    auto* go = GameObject::Create("Label", canvasGo->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({220, 60});
    rt->SetAnchoredPosition({-850.0f + 190.0f * (i % 10), -450.0f + 200.0f * (i / 10)});
    auto* bg = go->AddComponent<Image>();
    bg->SetSprite(panel);
    bg->SetType(Image::Type::Sliced);
    auto* labelGo = GameObject::Create("Text", go->transform());
    auto* lrt = labelGo->AddComponent<RectTransform>();
    lrt->SetAnchors({0, 0}, {1, 1});
    lrt->SetSizeDelta({0, 0});
    auto* t = labelGo->AddComponent<Text>();
    t->SetText(i % 2 ? "Lv." + std::to_string(i) : std::to_string(1000 + 37 * i) + " 골드");
    t->SetFontSize(36);
    t->SetAlignment(TextAnchor::MiddleCenter);
  }
}

// Console quiet and the given backend (an off-screen 1280 x 720 surface, or none) for one
// benchmark; the world is emptied and the backend dropped again when it ends.
class BenchWorld {
 public:
  explicit BenchWorld(bool offscreen) {
    Log::SetConsoleEnabled(false);
    Graphics::SetBackend(offscreen ? SdlBackend::CreateOffscreen(1280, 720) : nullptr);
  }
  ~BenchWorld() {
    Application::Reset();
    Graphics::SetBackend(nullptr);
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;
};

void BM_RenderedFrame(benchmark::State& state) {
  BenchWorld world(true);
  BuildScene(300, 50);
  Application::Step(1.0 / 60.0);  // warm the caches: textures uploaded, runs rendered
  for (auto _ : state) Application::Step(1.0 / 60.0);
  state.counters["draw_calls"] = Graphics::lastFrameStats().drawCalls;
  state.counters["world_renderers"] = Graphics::lastFrameStats().worldRenderers;
  state.SetLabel(Font::IsCjkFontAvailable() ? "with text" : "no CJK font: labels not drawn");
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same frame's drawing alone (no behaviours, no input), to tell drawing from the loop:
// sprites and labels, then the sprites only.
void BM_DrawOnly(benchmark::State& state) {
  BenchWorld world(true);
  BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Graphics::RenderFrame();
  for (auto _ : state) Graphics::RenderFrame();
}
BENCHMARK(BM_DrawOnly)
    ->ArgNames({"sprites", "labels"})
    ->Args({300, 50})
    ->Args({300, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_HeadlessFrame(benchmark::State& state) {
  BenchWorld world(false);
  BuildScene(300, 50);
  for (auto _ : state) Application::Step(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
