#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "game/data/spec/meta_data.h"

namespace {

ChestMetaData Chest(int amount) {
  ChestMetaData c;
  c.coin = amount;
  c.jewel = amount;
  return c;
}

// The chest's amount range is floor(x × 0.8) to ceiling(x × 1.2), exactly.
TEST(ChestMetaDataTest, RangeOfAmounts) {
  struct Case {
    int amount, min, max;
  };
  const Case cases[] = {
      {0, 0, 0},
      {1, 0, 2},
      {5, 4, 6},
      {7, 5, 9},  // 5.6 and 8.4
      {25, 20, 30},
      {100, 80, 120},
      {99999, 79999, 119999},          // 79999.2 and 119998.8
      {-1, -1, -1},                    // -0.8 and -1.2
      {INT_MAX, 1717986917, INT_MAX},  // 1.2 × INT_MAX does not fit: held at the largest int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    ChestMetaData chest = Chest(c.amount);
    EXPECT_EQ(chest.MinCoin(), c.min);
    EXPECT_EQ(chest.MaxCoin(), c.max);
    EXPECT_EQ(chest.MinJewel(), c.min);
    EXPECT_EQ(chest.MaxJewel(), c.max);
  }
}

// Every amount up to 100,000 against the definitions in whole numbers: min is the largest m with
// 5m <= 4x, max the smallest m with 5m >= 6x.
TEST(ChestMetaDataTest, EveryAmountUpToOneHundredThousandIsExact) {
  for (int x = 0; x <= 100000; ++x) {
    ChestMetaData chest = Chest(x);
    const int64_t four = 4 * int64_t{x}, six = 6 * int64_t{x};
    for (int64_t min : {int64_t{chest.MinCoin()}, int64_t{chest.MinJewel()}})
      ASSERT_TRUE(5 * min <= four && four < 5 * (min + 1)) << x << " -> " << min;
    for (int64_t max : {int64_t{chest.MaxCoin()}, int64_t{chest.MaxJewel()}})
      ASSERT_TRUE(5 * (max - 1) < six && six <= 5 * max) << x << " -> " << max;
  }
}

}  // namespace
