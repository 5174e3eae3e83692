#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "content/screens/popup_layer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/json/json.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/data/player_data_client.h"
#include "game/data/spec/balance_validator.h"
#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "tests/support/fixtures.h"
#include "tools/sim/battle_sim.h"

class BattleController;
class DataManager;
class GameUI;
class PopupManager;

namespace velmora::test {

// Stands in for the game-server client: every save is written down and answered as stored.
class SavingClient : public PlayerDataClient {
 public:
  SavingClient() { RegisterClient(); }
  ~SavingClient() { UnregisterClient(); }
  int UID() const override { return 7; }
  void SaveDataAll(std::vector<SaveEntry> list,
                   std::function<void(NetworkState, int)> onResult) override {
    saves.push_back(std::move(list));
    if (onResult) onResult(NetworkState::NORMAL, 1);
  }
  // The legion the last save carried; false when no save carried one.
  bool LastLegion(UnitCardData& out) const {
    for (auto it = saves.rbegin(); it != saves.rend(); ++it)
      for (const SaveEntry& e : *it)
        if (e.category.str() == SaveCategory::UnitCard)
          return engine::json::FromValue(e.data, out).ok();
    return false;
  }
  std::vector<std::vector<SaveEntry>> saves;
};

// The game scene as a player meets it: the battle on the default balance with its main screen,
// a new player's legion, and the popup layer over it (nothing is readied until Begin), at 1920 x
// 1080 (one reference unit per pixel). Pointer helpers click and drag what the player sees.
class GameSceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Screen::SetResolution(1920, 1080);
    BuildScene();
  }
  // The scene on a fresh world; the data folder stays (a restart of the game keeps it).
  void BuildScene() {
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
    BalanceReport spec = BalanceValidator::ValidateFile(DefaultBalancePath());
    ASSERT_TRUE(spec.ok());
    AdjustBalance(spec.data);
    sim = std::make_unique<BattleSim>(spec.data, BattleSim::Options{seed});
    data = sim->data();
    controller = sim->field().controller;
    ui = sim->field().ui;
    content::RegisterPopupResources();
    popups = content::BuildPopupLayer();
  }
  // Tests that read numbers of the balance pin them here, so a retuned default leaves them be.
  virtual void AdjustBalance(ServerSpecData& spec) { (void)spec; }
  void TearDown() override {
    sim.reset();
    engine::Time::SetTimeScale(1.0f);
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
    WorldTest::TearDown();
  }

  // Readies the first wave (once); tests that change the starting legion do so before.
  void Begin() { sim->PlayUntil(0.0); }
  static void Frame() { engine::Application::Step(engine::Application::kHeadlessFrameSeconds); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Past any show, hide or slide animation.
  static void Settle() { Frames(30); }

  static engine::Vector2 CentreOf(const engine::Transform* t) {
    auto* rt = engine::RectTransform::Of(const_cast<engine::Transform*>(t));
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    auto* canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
    return canvas->WorldToScreen((c[0] + c[2]) * 0.5f);
  }
  static engine::Transform* Part(engine::Component* root, std::string_view path) {
    engine::Transform* t = root->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  static void ClickOn(const engine::Transform* t) {
    ASSERT_NE(t, nullptr);
    engine::Input::SimulateClick(CentreOf(t));
    Frames(2);
  }
  // Presses on `from`, moves in steps to `to` and lets go there.
  static void Drag(const engine::Transform* from, const engine::Transform* to) {
    engine::Vector2 a = CentreOf(from), b = CentreOf(to);
    engine::Input::SimulatePointerMove(a);
    Frame();
    engine::Input::SimulatePointerDown(a);
    Frame();
    for (int i = 1; i <= 10; ++i) {
      engine::Input::SimulatePointerMove(a + (b - a) * (static_cast<float>(i) / 10.0f));
      Frame();
    }
    engine::Input::SimulatePointerUp(b);
    Frames(2);
  }
  static void PressBack() {
    engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
    Frames(2);
  }

  uint32_t seed = 3;
  SavingClient saves;
  std::unique_ptr<BattleSim> sim;
  DataManager* data = nullptr;
  BattleController* controller = nullptr;
  GameUI* ui = nullptr;
  PopupManager* popups = nullptr;
};

}  // namespace velmora::test
