// The popups: the first opening of the shop (made from its template and filled), the same with
// its first drawn frame, the slowest drawn frame while a popup opens, a drawn frame with the
// shop open, and painting the popups' pictures at start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "content/screens/popup_layer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sdl_backend.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_shop.h"

namespace {

// A fresh world with the balance, a player and the popup layer; no shop made yet.
void FreshWorld(const ServerSpecData& spec) {
  engine::Application::Reset();
  engine::GameObject* root = engine::GameObject::Create("DontDestroyObject");
  root->AddComponent<SpecDataManager>()->SetServerSpecData(spec);
  DataManager* data = root->AddComponent<DataManager>();
  data->SetUserData(::UserData{});
  data->SetUnitCardData(UnitCardData{});
  data->SetUserTimeData(TimeData{});
  data->isDataLoaded = true;
  content::BuildPopupLayer(root->transform());
  engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
}

ServerSpecData DefaultSpec() {
  return BalanceValidator::ValidateFile(engine::Resources::AssetsPath() + "/spec/balance.json")
      .data;
}

// With `drawn`, the frame after the opening is drawn off-screen at 1280 x 720, so the first
// layout and rasterising of the shop's texts count too.
void OpenShop(benchmark::State& state, bool drawn) {
  engine::Log::SetConsoleEnabled(false);
  ServerSpecData spec = DefaultSpec();
  if (drawn) engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1280, 720));
  for (auto _ : state) {
    state.PauseTiming();
    FreshWorld(spec);
    state.ResumeTiming();
    PopupManager::Show(ePopupType::Shop);
    engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
    PopupShop* shop = PopupManager::GetPopup<PopupShop>();
    if (!shop || !shop->IsShown()) state.SkipWithError("the shop did not open");
    benchmark::DoNotOptimize(shop);
  }
  engine::Application::Reset();
  engine::Graphics::SetBackend(nullptr);
}

void BM_ShopFirstOpening(benchmark::State& state) {
  OpenShop(state, false);
}
void BM_ShopFirstOpeningDrawn(benchmark::State& state) {
  OpenShop(state, true);
}

// The slowest drawn frame of a popup's opening (its swell redraws every text at a new size
// each frame), timed by hand: the figure is that frame's time.
void BM_OpeningSlowestFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  ServerSpecData spec = DefaultSpec();
  engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1280, 720));
  const auto type = static_cast<ePopupType>(state.range(0));
  for (auto _ : state) {
    FreshWorld(spec);
    double slowest = 0.0;
    for (int i = 0; i < 24; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      if (i == 0) PopupManager::Show(type);
      engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
      slowest = std::max(
          slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetIterationTime(slowest);
  }
  engine::Application::Reset();
  engine::Graphics::SetBackend(nullptr);
}

// A drawn frame with the shop already open, to tell the opening from the frame's own cost.
void BM_ShopOpenFrameDrawn(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1280, 720));
  FreshWorld(DefaultSpec());
  PopupManager::Show(ePopupType::Shop);
  for (int i = 0; i < 30; ++i)
    engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  for (auto _ : state) engine::Application::Step(engine::Application::kHeadlessFrameSeconds);
  engine::Application::Reset();
  engine::Graphics::SetBackend(nullptr);
}

// What the popup layer adds to the start-up: painting every popup's pictures.
void BM_PaintScreenArt(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::Application::Reset();
    engine::ProceduralArt::Clear();
    state.ResumeTiming();
    content::PaintScreenArt();
  }
  engine::Application::Reset();
}

BENCHMARK(BM_ShopFirstOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopFirstOpeningDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpeningSlowestFrame)
    ->ArgName("popup")
    ->Arg(static_cast<int>(ePopupType::Shop))
    ->Arg(static_cast<int>(ePopupType::Common))
    ->Arg(static_cast<int>(ePopupType::Reward))
    ->Arg(static_cast<int>(ePopupType::TimeReward))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopOpenFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreenArt)->Unit(benchmark::kMillisecond);

}  // namespace
