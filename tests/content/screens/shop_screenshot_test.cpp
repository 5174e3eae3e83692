#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "game/battle/in_game_manager.h"
#include "game/data/records/time_data.h"
#include "game/screens/popup_common.h"
#include "tests/content/screens/game_screens_fixture.h"
#include "tests/support/pixels.h"

namespace {

using engine::Color;
using velmora::test::CountPixels;

constexpr int kW = 1280, kH = 720;

// The shop and the reward popups over the battle, drawn off-screen at 1280 x 720 (2/3 of the
// reference layout). Each picture is kept in VELMORA_SCREENSHOT_DIR when that is set.
class ShopScreenshotTest : public velmora::test::GameScreensTest {
 protected:
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    std::filesystem::path png = dir.path() / name;
    EXPECT_TRUE(sim->SaveScreenshot(png.string(), kW, kH));
    return velmora::test::LoadScreenshot(png);
  }
  // Reference-layout point (from the centre, y up) to picture pixels.
  static int PX(float x) { return static_cast<int>(kW / 2 + x * 2.0f / 3.0f); }
  static int PY(float y) { return static_cast<int>(kH / 2 - y * 2.0f / 3.0f); }

  velmora::test::TempDir dir;
};

bool Gold(Color c) {
  return c.r > 0.8f && c.g > 0.5f && c.g < 0.9f && c.b < 0.45f;
}
bool Green(Color c) {
  return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}
bool Light(Color c) {
  return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

TEST_F(ShopScreenshotTest, Shop) {
  data->AddAdJewel(static_cast<int64_t>(now) + 3725);  // the free jewels cooling down
  OpenShop();
  auto shot = Shot("shop.png");
  ASSERT_NE(shot, nullptr);
  // Gold price buttons under the chests and the coins, green ones under the free chest.
  EXPECT_GT(CountPixels(*shot, PX(-170), PY(20), PX(170), PY(-60), Gold), 3000);
  EXPECT_GT(CountPixels(*shot, PX(-650), PY(20), PX(-310), PY(-60), Green), 2000);
  // The free jewels lie under their cover with the time left in light digits.
  EXPECT_LT(CountPixels(*shot, PX(-740), PY(-160), PX(-430), PY(-430), Green), 200);
  EXPECT_GT(CountPixels(*shot, PX(-700), PY(-310), PX(-470), PY(-370), Light), 150);
}

TEST_F(ShopScreenshotTest, RewardListOfAChest) {
  data->AddJewel(300);
  PopupShop* shop = OpenShop();
  Click(shop, "Window/SuperChest/Buy");
  Settle();
  PopupReward* rewards = PopupManager::GetPopup<PopupReward>();
  ASSERT_TRUE(rewards && rewards->IsShown());
  auto shot = Shot("reward_super_chest.png");
  ASSERT_NE(shot, nullptr);
  // A row of unit cards with gold amounts over the dimmed shop, and the blue button under them.
  EXPECT_GT(CountPixels(*shot, PX(-600), PY(300), PX(600), PY(-200), Gold), 3000);
  EXPECT_GT(CountPixels(*shot, PX(-150), PY(-300), PX(150), PY(-370),
                        [](Color c) { return c.b > 0.6f && c.r < 0.5f; }),
            3000);
}

TEST_F(ShopScreenshotTest, TimeReward) {
  data->UserTimeData()->timeRewardT = static_cast<int64_t>(now - 7200.0);
  InGameManager::Instance()->CheckTimeReward();
  Settle();
  auto shot = Shot("time_reward.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(CountPixels(*shot, PX(40), PY(220), PX(380), PY(-100), Gold), 3000);
  // The jewels' amount in light blue, the coins' in gold.
  EXPECT_GT(CountPixels(*shot, PX(-380), PY(-20), PX(-40), PY(-90),
                        [](Color c) { return c.b > 0.9f && c.g > 0.8f && c.r < 0.75f; }),
            150);
}

TEST_F(ShopScreenshotTest, CommonDialogOverTheShop) {
  OpenShop();
  PopupManager::Show(ePopupType::Common);
  PopupManager::GetPopup<PopupCommon>()->SetData("알림", "쥬얼이 부족합니다.", "확인", "");
  Settle();
  auto shot = Shot("common_over_shop.png");
  ASSERT_NE(shot, nullptr);
  // The dialog's single blue button in the middle, the shop dimmed behind it.
  EXPECT_GT(CountPixels(*shot, PX(-170), PY(-170), PX(170), PY(-250),
                        [](Color c) { return c.b > 0.6f && c.r < 0.5f; }),
            3000);
}

TEST_F(ShopScreenshotTest, HouseAdvertisement) {
  engine::Settings::Override("ad_view", "window");
  engine::Settings::Override("ad_seconds", "5");
  PopupShop* shop = OpenShop();
  Click(shop, "Window/FreeChest/Watch");
  Seconds(1.2);
  auto shot = Shot("advertisement.png");
  ASSERT_NE(shot, nullptr);
  // The poster's gold title across the upper middle.
  EXPECT_GT(CountPixels(*shot, PX(-500), PY(360), PX(500), PY(200), Gold), 5000);
}

}  // namespace
