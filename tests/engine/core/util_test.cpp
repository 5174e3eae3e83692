#include <gtest/gtest.h>

#include <set>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

using namespace engine;

TEST(RandomTest, IntegerRangesExcludeTheTopFloatRangesIncludeBoth) {
  RandomState r(7);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 10000; ++i) {
    float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
}

TEST(RandomTest, SameSeedSameSequence) {
  RandomState a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(MathTest, RoundHalfToEvenAndEuler) {
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
  Vector3 e = Quaternion::Euler(0, 0, 90).eulerAngles();
  EXPECT_NEAR(e.z, 90.0f, 1e-3f);
  Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
  EXPECT_NEAR(r.y, 1.0f, 1e-5f);
  Vector3 e2 = Quaternion::Euler(30, 45, 60).eulerAngles();
  EXPECT_NEAR(e2.x, 30.0f, 1e-2f);
  EXPECT_NEAR(e2.y, 45.0f, 1e-2f);
  EXPECT_NEAR(e2.z, 60.0f, 1e-2f);
}

TEST(MathTest, QuaternionLerpTakesTheShortArc) {
  Quaternion a = Quaternion::Euler(0, 0, 10);
  Quaternion b = Quaternion::Euler(0, 0, 350);
  Vector3 mid = Quaternion::Lerp(a, b, 0.5f).eulerAngles();
  EXPECT_NEAR(mid.z < 180 ? mid.z : mid.z - 360, 0.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Lerp(a, b, 2.0f).eulerAngles().z, Quaternion::Lerp(a, b, 1.0f).eulerAngles().z);
}

TEST(MathTest, HtmlColours) {
  Color c = Color::white();
  EXPECT_TRUE(Color::TryParseHtmlString("#FF8000", c));
  EXPECT_EQ(c.R8(), 255);
  EXPECT_EQ(c.G8(), 128);
  EXPECT_EQ(c.B8(), 0);
  EXPECT_TRUE(Color::TryParseHtmlString("#0f08", c));
  EXPECT_EQ(c.A8(), 136);
  Color keep = Color::white();
  EXPECT_FALSE(Color::TryParseHtmlString("#12345", keep));
  EXPECT_EQ(keep, Color::white());
  EXPECT_TRUE(Color::TryParseHtmlString("Red", keep));
  EXPECT_EQ(keep, Color::red());
}

TEST(LogTest, CaptureSeesErrorsFromAnyThread) {
  LogCapture cap;
  Log::Error("{} is already attached", "DataManager");
  Log::Warning("careful");
  EXPECT_TRUE(cap.HasError("DataManager is already attached"));
  EXPECT_TRUE(cap.ContainsWarning("care"));
  EXPECT_EQ(cap.Errors().size(), 1u);
}

TEST(SettingsTest, OverrideBeatsEnvironmentBeatsDefault) {
  EXPECT_EQ(Settings::Get("test_key_x", "dflt"), "dflt");
  setenv("VELMORA_TEST_KEY_X", "env", 1);
  EXPECT_EQ(Settings::Get("test_key_x", "dflt"), "env");
  Settings::Override("test_key_x", "flag");
  EXPECT_EQ(Settings::Get("test_key_x", "dflt"), "flag");
  Settings::ClearOverrides();
  unsetenv("VELMORA_TEST_KEY_X");
  EXPECT_EQ(Settings::GetInt("test_key_x", 4), 4);
}

TEST(ClockTest, FakeClockMoves) {
  ScopedFakeClock fake(1000);
  EXPECT_EQ(Clock::NowMillis(), 1000);
  fake->AdvanceSeconds(1.5);
  EXPECT_EQ(Clock::NowMillis(), 2500);
}
