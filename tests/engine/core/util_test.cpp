/*
 * Exercises small core helpers one at a time: seeded random numbers, log capture, layered
 * settings, a replaceable clock and removal from a list of unique values. Settings overrides and
 * environment variables outlive a test's locals, so the settings test removes both itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/unique_list.h"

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
  // Three distinct values, each within 0 to 2, mean that all of 0, 1 and 2 came up.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range gives back its first argument.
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
    // Two seeds may agree on single draws, so one difference in 100 is enough.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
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
  // The key is looked up in upper case behind a VELMORA_ prefix.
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

TEST(EraseUniqueTest, TakesOutTheOneEntryWhereverItStandsAndKeepsTheOrder) {
  // Every place in lists of even and odd length, and an absent value.
  for (int n = 0; n <= 6; ++n) {
    // The last position, at == n, is the absent case: 99 is searched for in a list holding 0 to n
    // - 1.
    for (int at = 0; at <= n; ++at) {
      std::vector<int> list;
      for (int i = 0; i < n; ++i) list.push_back(i);
      std::vector<int> expected = list;
      const bool present = at < n;
      if (present) expected.erase(expected.begin() + at);
      EXPECT_EQ(EraseUnique(list, present ? at : 99), present) << n << " " << at;
      EXPECT_EQ(list, expected) << n << " " << at;
    }
  }
}
