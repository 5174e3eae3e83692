#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/game_window.h"
#include "engine/render/texture.h"
#include "game/battle/battle_controller.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/ui_unit_card.h"
#include "tests/content/battle/game_scene_fixture.h"
#include "tests/support/pixels.h"

namespace {

using velmora::test::ColorWithin;

// Off-screen pictures of the main screen in battle and of the legion screen; kept in
// VELMORA_SCREENSHOT_DIR when that is set.
class ScreensScreenshotTest : public velmora::test::GameSceneTest {
 protected:
  std::shared_ptr<engine::Texture> Shoot(const std::string& name) {
    std::filesystem::path png = dir.path() / name;
    EXPECT_TRUE(engine::GameWindow::RenderOffscreen(1, png.string(), 1280, 720));
    return velmora::test::LoadScreenshot(png);
  }
  // Fills all nine grid cells, one group of each of nine unit types.
  void FullLegion() {
    UnitCardData& legion = *data->UnitCard();
    const int extra[][2] = {{20003, 5}, {20005, 6}, {20006, 7}, {20009, 8}, {20010, 9}};
    for (auto [type, pos] : extra) {
      legion.AddUnitCard(type, 2);
      UnitCardStatData g = UnitCardData::NewUnitStatData(1, type);
      g.isUse = true;
      g.posIdx = pos;
      legion.GetUnitType(type)->list.push_back(g);
    }
  }
  velmora::test::TempDir dir;
};

TEST_F(ScreensScreenshotTest, TheMainScreenInBattleWithAFullCardRow) {
  FullLegion();
  data->AddCoin(3000);
  Begin();
  sim->PlayUntil(9.0);
  ASSERT_EQ(ui->listIGCard.size(), 9u);
  auto tex = Shoot("main_screen.png");
  ASSERT_NE(tex, nullptr);
  // The card row: nine navy cards with green price buttons along the bottom.
  int navy = 0, green = 0;
  for (int y = 580; y < 715; ++y)
    for (int x = 300; x < 980; ++x) {
      engine::Color c = tex->GetPixel(x, y);
      navy += ColorWithin(c, engine::Color::FromHex(0x2A3764), 0.08f);
      green += ColorWithin(c, engine::Color::FromHex(0x48A857), 0.1f);
    }
  EXPECT_GT(navy, 8000);
  EXPECT_GT(green, 3000);
}

TEST_F(ScreensScreenshotTest, TheLegionScreenWithAUnitOpen) {
  data->UnitCard()->AddUnitCard(20001, 7);
  Begin();
  ClickOn(Part(ui, "LegionButton"));
  Settle();
  auto* legion = PopupManager::GetPopup<PopupLegion>();
  ASSERT_NE(legion, nullptr);
  ClickOn(legion->listUnitCard[0]->transform());
  Settle();
  ClickOn(legion->listUnitCardDetail[0]->transform());
  Settle();
  auto tex = Shoot("legion.png");
  ASSERT_NE(tex, nullptr);
  // The grid field's grass on the left half and the statistics panel's navy on the right.
  int grass = 0, panel = 0;
  for (int y = 100; y < 420; ++y)
    for (int x = 60; x < 1220; ++x) {
      engine::Color c = tex->GetPixel(x, y);
      bool g = c.g > 0.45f && c.g > c.r + 0.1f && c.g > c.b + 0.15f;
      (x < 640 ? grass : panel) +=
          x < 640 ? g : ColorWithin(c, engine::Color::FromHex(0x223056), 0.08f);
    }
  EXPECT_GT(grass, 20000);
  EXPECT_GT(panel, 20000);
}

}  // namespace
