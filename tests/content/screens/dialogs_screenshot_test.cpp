#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/screens/popup_layer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "game/data/spec/balance_validator.h"
#include "game/screens/alert_notice.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"
#include "game/screens/popup_manager.h"
#include "tests/support/fixtures.h"
#include "tests/support/pixels.h"
#include "tools/sim/battle_sim.h"

namespace {

using engine::Color;
using velmora::test::ColorWithin;
using velmora::test::CountPixels;

constexpr int kW = 1280, kH = 720;

float Luma(Color c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// A wave in progress with the popup layer over it, drawn off-screen. Each picture is kept in
// VELMORA_SCREENSHOT_DIR when that is set, to look at.
class DialogsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BalanceReport spec = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
    ASSERT_TRUE(spec.ok());
    sim = std::make_unique<BattleSim>(spec.data, BattleSim::Options{4});
    sim->PlayUntil(12.5);
    content::RegisterPopupResources();
    content::BuildPopupLayer();
    battle = Shot("battle_before_popup.png");
  }
  void TearDown() override { sim.reset(); }

  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    std::filesystem::path png = dir.path() / name;
    EXPECT_TRUE(sim->SaveScreenshot(png.string(), kW, kH));
    return velmora::test::LoadScreenshot(png);
  }
  void Settle() { sim->PlayUntil(engine::Time::time() + 0.5); }

  // The scene around the dialog is darkened: the bottom-left corner against the same corner
  // before the popup.
  void ExpectDimmed(const engine::Texture& shot, float most) {
    float before = 0, after = 0;
    for (int y = kH - 60; y < kH - 10; ++y)
      for (int x = 10; x < 60; ++x) {
        before += Luma(battle->GetPixel(x, y));
        after += Luma(shot.GetPixel(x, y));
      }
    EXPECT_LT(after, before * most);
  }

  engine::LogCapture quiet;
  velmora::test::TempDir dir;
  std::unique_ptr<BattleSim> sim;
  std::shared_ptr<engine::Texture> battle;
};

bool Gold(Color c) {
  return c.r > 0.8f && c.g > 0.5f && c.g < 0.9f && c.b < 0.45f;
}
bool Navy(Color c) {
  return c.b > c.r + 0.1f && c.b > 0.2f && c.b < 0.55f;
}
bool Ink(Color c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

TEST_F(DialogsScreenshotTest, CommonDialogOverTheBattle) {
  PopupManager::Show(ePopupType::Common);
  PopupManager::GetPopup<PopupCommon>()->SetData("알림", "업데이트가 있습니다.", "업데이트",
                                                 "취소");
  Settle();
  auto shot = Shot("popup_common_over_battle.png");
  ASSERT_NE(shot, nullptr);
  ExpectDimmed(*shot, 0.55f);
  // The window (1040 x 620 reference units) in the middle: navy frame, the gold ribbon on its
  // top edge, a light message and two blue and grey buttons.
  EXPECT_GT(CountPixels(*shot, 330, 170, 360, 540, Navy), 30 * 300);
  EXPECT_GT(CountPixels(*shot, 540, 135, 740, 165, Gold), 2000);
  EXPECT_GT(CountPixels(*shot, 400, 250, 880, 380, Ink), 400);
  EXPECT_GT(
      CountPixels(*shot, 420, 470, 640, 540, [](Color c) { return c.b > 0.6f && c.r < 0.5f; }),
      3000);
}

TEST_F(DialogsScreenshotTest, MessagePopOverTheBattle) {
  MessagePop::ShowPop("서버에 연결할 수 없습니다.\n잠시 후 다시 시도해 주세요.", "다시 시도",
                      nullptr, "종료", nullptr, true);
  Settle();
  auto shot = Shot("message_pop_over_battle.png");
  ASSERT_NE(shot, nullptr);
  ExpectDimmed(*shot, 0.4f);
  // The gold seal on the window's top edge and the red close button at its top right.
  EXPECT_GT(CountPixels(*shot, 610, 160, 670, 210, Gold), 800);
  EXPECT_GT(CountPixels(*shot, 900, 190, 960, 240,
                        [](Color c) { return c.r > 0.7f && c.g < 0.4f && c.b < 0.35f; }),
            300);
  EXPECT_GT(CountPixels(*shot, 400, 260, 880, 420, Ink), 400);
}

TEST_F(DialogsScreenshotTest, NoticeAndLoadingCoverOverTheBattle) {
  AlertNotice::Show("쥬얼이 부족합니다.");
  LoadingPop::ShowPopup();
  Settle();
  auto shot = Shot("notice_and_loading_over_battle.png");
  ASSERT_NE(shot, nullptr);
  ExpectDimmed(*shot, 0.7f);
  // The spinner's gold dots in the middle, the notice's light text in its pill above.
  EXPECT_GT(CountPixels(*shot, 580, 300, 700, 420, Gold), 300);
  EXPECT_GT(CountPixels(*shot, 500, 140, 780, 180, Ink), 150);
}

}  // namespace
