#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "content/screens/popup_layer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/render/screen.h"
#include "engine/services/ad_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/in_game_screen.h"
#include "game/data/data_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_manager.h"
#include "game/screens/popup_reward.h"
#include "game/screens/popup_shop.h"
#include "game/screens/popup_time_reward.h"
#include "game/screens/top_menu.h"
#include "tests/content/battle/game_scene_fixture.h"
#include "tests/support/fixtures.h"
#include "tools/sim/battle_sim.h"

namespace velmora::test {

// Hands the in-game manager's requests to the popups, as the main screen is to.
class PopupsScreen : public InGameScreen {
 public:
  PopupsScreen() { RegisterInGameScreen(); }
  ~PopupsScreen() { UnregisterInGameScreen(); }
  void InitScreen() override {}
  void ShowTimeReward(int jewel, int coin) override { PopupTimeReward::Offer(jewel, coin); }
  void ShowReward(const std::vector<RewardGameData>& list) override {
    PopupReward::ShowRewards(list);
  }
  void RefreshShop() override { PopupShop::RefreshIfOpen(); }
  void RefreshCurrencies() override {
    if (TopMenu* top = GameUI::Top()) top->Refresh();
  }
  void RefreshLegionBadge() override {}
};

// The game scene as the game builds it (the battle on the default balance with its main
// screen, pools and in-game manager), the popup layer over it, the advertising manager over the
// advertising service (no view: the outcome is the setting ad_outcome, a video lasts 2 s), and
// a game clock the test moves. Clicks land where a player would click on a 1920 x 1080 screen.
class GameScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1920, 1080);
    engine::Settings::Override("ad_view", "none");
    engine::Settings::Override("ad_seconds", "2");
    engine::AdService::Reset();
    BalanceReport spec = BalanceValidator::ValidateFile(DefaultBalancePath());
    ASSERT_TRUE(spec.ok());
    sim = std::make_unique<BattleSim>(spec.data, BattleSim::Options{5});
    data = sim->data();
    DataManager::SetNowSource([this] { return now; });
    content::RegisterPopupResources();
    content::BuildPopupLayer();
    ads = engine::GameObject::Create("Ads")->AddComponent<AdMediationManager>();
    screen = std::make_unique<PopupsScreen>();
    sim->PlayUntil(1.0);  // pools made, first wave readied, the first video loaded
  }
  void TearDown() override {
    screen.reset();
    sim.reset();
    engine::AdService::Reset();
    engine::Settings::ClearOverrides();
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
  }

  static void Frame() { engine::Application::Step(engine::Application::kHeadlessFrameSeconds); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Past a popup's show or hide.
  static void Settle() { Frames(25); }

  // Clicks the middle of an element on whatever canvas it is drawn on.
  void Click(const engine::Transform* t) {
    ASSERT_NE(t, nullptr);
    engine::Vector3 c[4];
    engine::RectTransform::Of(const_cast<engine::Transform*>(t))->GetWorldCorners(c);
    auto* canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Input::SimulateClick(canvas->WorldToScreen((c[0] + c[2]) * 0.5f));
    Frame();
  }
  void Click(const engine::Component* root, std::string_view path) {
    engine::Transform* t = root->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    Click(t);
  }
  static void PressBack() {
    engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
    Frame();
  }

  PopupShop* OpenShop() {
    PopupManager::Show(ePopupType::Shop);
    Settle();
    return PopupManager::GetPopup<PopupShop>();
  }
  // The shown reward list, or null.
  static PopupReward* ShownRewards() {
    PopupReward* r = PopupManager::GetPopup<PopupReward>();
    return r && r->IsShown() ? r : nullptr;
  }
  // Saves sent since the start of the test.
  int Saves() const { return static_cast<int>(client.saves.size()); }
  int CardCount() const {
    int n = 0;
    if (UnitCardData* legion = data->UnitCard())
      for (const auto& type : legion->listOwnUnit) n += type.cardCount;
    return n;
  }

  double now = 64000000000.0;  // the game clock, seconds on the 0001-01-01 scale
  std::unique_ptr<BattleSim> sim;
  DataManager* data = nullptr;
  AdMediationManager* ads = nullptr;
  std::unique_ptr<PopupsScreen> screen;
  SavingClient client;
  engine::LogCapture quiet;
};

}  // namespace velmora::test
