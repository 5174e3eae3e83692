/*
 * Converts between wall-clock fields and seconds since the epoch, and formats milliseconds as
 * local text. Each test fixes the zone with a ScopedTimeZone, so results do not depend on the
 * machine.
 */
#include "engine/core/local_time.h"

#include <gtest/gtest.h>

#include "tests/support/time_zone.h"

namespace {
using engine::FromLocalDateTime;
using engine::LocalDateTime;

TEST(LocalTimeTest, DatesTheMonthDoesNotHaveHaveNoInstant) {
  // POSIX zone strings count west as positive, so -9 means nine hours ahead of UTC.
  velmora::test::ScopedTimeZone tz("KST-9");
  struct Case {
    LocalDateTime date;
    bool exists;
  };
  // Impossible fields must give no value rather than roll over into the next month or day. 2100 is
  // no leap year, being divisible by 100 but not by 400; 2000 is one.
  const Case cases[] = {
      {{2026, 2, 28, 12}, true},  {{2026, 2, 29, 12}, false}, {{2028, 2, 29, 12}, true},
      {{2028, 2, 30, 12}, false}, {{2100, 2, 29, 12}, false}, {{2000, 2, 29, 12}, true},
      {{2026, 4, 30, 19}, true},  {{2026, 4, 31, 19}, false}, {{2026, 12, 31, 23, 59, 59}, true},
      {{2026, 13, 1, 0}, false},  {{2026, 1, 0, 0}, false},   {{2026, 1, 1, 24}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromLocalDateTime(c.date).has_value(), c.exists)
        << c.date.year << "-" << c.date.month << "-" << c.date.day << " " << c.date.hour;
}

TEST(LocalTimeTest, LocalTimesFollowTheZone) {
  velmora::test::ScopedTimeZone tz("KST-9");
  // 2026-03-10 12:00 in Seoul is 03:00 UTC.
  auto noon = FromLocalDateTime({2026, 3, 10, 12, 0, 0});
  ASSERT_TRUE(noon);
  EXPECT_EQ(*noon, 1773111600);
  LocalDateTime back = engine::ToLocalDateTime(*noon);
  EXPECT_EQ(back.day, 10);
  EXPECT_EQ(back.hour, 12);
  EXPECT_EQ(engine::FormatLocalTime(*noon * 1000 + 999), "2026-03-10 12:00:00");
  // One millisecond before the epoch must round down to second -1; rounding towards zero would
  // print 09:00:00.
  EXPECT_EQ(engine::FormatLocalTime(-1), "1970-01-01 08:59:59");
}

TEST(LocalTimeTest, ADaylightSavingZoneGivesTheWallClockHour) {
  // Central Europe: summer time from the last Sunday of March (2026-03-29).
  velmora::test::ScopedTimeZone tz("CET-1CEST,M3.5.0,M10.5.0/3");
  auto before = FromLocalDateTime({2026, 3, 28, 12, 0, 0});
  auto after = FromLocalDateTime({2026, 3, 29, 12, 0, 0});
  ASSERT_TRUE(before && after);
  // Noon is 11:00 UTC on the first day and 10:00 UTC on the second.
  EXPECT_EQ(*after - *before, 23 * 3600) << "the night the clocks go forward is an hour short";
  EXPECT_EQ(engine::ToLocalDateTime(*after).hour, 12);
}
}  // namespace
