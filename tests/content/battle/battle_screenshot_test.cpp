/*
 * Plays a simulated battle with a fixed seed up to 12.5 on its clock, saves a picture of it, reads
 * the file back and counts pixels by colour. The counts are only lower bounds, so small changes in
 * the drawing do not fail the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "game/data/spec/balance_validator.h"
#include "tests/support/fixtures.h"
#include "tests/support/pixels.h"
#include "tools/sim/battle_sim.h"

namespace {

using velmora::test::ColorWithin;

// A wave in progress drawn off-screen: both teams' colours, gold coins and the grass field.
TEST(BattleScreenshotTest, AWaveInProgressShowsBothTeamsAndCoins) {
  velmora::test::TempDir dir;
  std::string png = (dir.path() / "battle.png").string();
  BalanceReport spec = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
  ASSERT_TRUE(spec.ok());
  engine::LogCapture quiet;
  {
    // The simulation ends with this block, so the checks below rest on the saved file alone.
    BattleSim sim(spec.data, BattleSim::Options{4});
    sim.PlayUntil(12.5);
    ASSERT_TRUE(sim.SaveScreenshot(png, 640, 360));
  }
  auto tex = engine::Texture::LoadPng(png);
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(tex->width(), 640);
  int blue = 0, red = 0, gold = 0, grass = 0;
  for (int y = 100; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) {
      engine::Color c = tex->GetPixel(x, y);
      blue += ColorWithin(c, engine::Color::FromHex(0x3D7BE0), 0.12f);
      red += ColorWithin(c, engine::Color::FromHex(0xD8443A), 0.12f);
      gold += c.r > 0.85f && c.g > 0.6f && c.g < 0.9f && c.b < 0.35f;
      grass += c.g > c.r && c.g > c.b;
    }
  EXPECT_GT(blue, 150);
  EXPECT_GT(red, 150);
  EXPECT_GT(gold, 40);
  // 64000 of the 640 * 260 = 166400 pixels scanned, a little over a third.
  EXPECT_GT(grass, 640 * 100);
}

}  // namespace
