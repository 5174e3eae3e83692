/*
 * Tests the client's clock, which adds a server offset to the device time. The device clock is set
 * to fixed dates, SetServerTime derives the offset from it, and the readings are then compared
 * with known values. The offset is static, so it outlives a NetworkManager component and has to be
 * reset after each test.
 */
#include <gtest/gtest.h>

#include "game/app/date_time.h"
#include "game/data/data_manager.h"
#include "game/online/client/network_manager.h"
#include "tests/support/fixtures.h"

namespace {

class ServerClockTest : public velmora::test::WorldTest {
 protected:
  void TearDown() override {
    // Without this the offset would carry over into the next test.
    NetworkManager::ResetClock();
    WorldTest::TearDown();
  }
  void SetDevice(const DateTime& t) { clock().SetMillis(t.UnixMillis()); }
};

TEST_F(ServerClockTest, TheServerOffsetMovesEveryReading) {
  // Half past eleven at night, so the one-hour offset also crosses midnight and changes the date
  // number.
  SetDevice(DateTime::FromDate(2026, 1, 1, 23, 30, 0));
  EXPECT_EQ(NetworkManager::DateNumber(), 20260101);
  double before = NetworkManager::NowSeconds();
  NetworkManager::SetServerTime(DateTime::FromDate(2026, 1, 2, 0, 30, 0).UnixMillis() /
                                1000);  // an hour ahead
  EXPECT_EQ(NetworkManager::GapSecond(), 3600);
  EXPECT_EQ(NetworkManager::UtcNow(), DateTime::FromDate(2026, 1, 2, 0, 30, 0));
  EXPECT_EQ(NetworkManager::DateNumber(), 20260102) << "the server's date";
  EXPECT_DOUBLE_EQ(NetworkManager::NowSeconds() - before, 3600.0);
  // This reading counts seconds from the Unix epoch, whereas NowSeconds counts from the first day
  // of year 1.
  EXPECT_DOUBLE_EQ(NetworkManager::ServerNowSeconds(), 1767313800.0);
  EXPECT_DOUBLE_EQ(NetworkManager::NowMilliseconds(), NetworkManager::NowSeconds() * 1000.0);
}

TEST_F(ServerClockTest, CalendarScaleReadings) {
  struct Case {
    DateTime at;
    int64_t days;
    double seconds;
    DateTime tomorrow;
  };
  // Days are whole days since 1 January of year 1, so 2 January gives 1. One second before
  // midnight still belongs to the old day, and tomorrow is the next midnight: noon on 29 February
  // 2024 gives 1 March at 00:00.
  const Case cases[] = {
      {DateTime::FromDate(1, 1, 2), 1, 86400.0, DateTime::FromDate(1, 1, 3)},
      {DateTime::FromDate(2026, 3, 14, 23, 59, 59), 739688, 63909129599.0,
       DateTime::FromDate(2026, 3, 15)},
      {DateTime::FromDate(2026, 3, 15), 739689, 63909129600.0, DateTime::FromDate(2026, 3, 16)},
      {DateTime::FromDate(2024, 2, 29, 12), 738944, 63844804800.0, DateTime::FromDate(2024, 3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.ToString());
    SetDevice(c.at);
    EXPECT_EQ(NetworkManager::NowDays(), c.days);
    EXPECT_DOUBLE_EQ(NetworkManager::NowSeconds(), c.seconds);
    EXPECT_EQ(NetworkManager::Tommorrow(), c.tomorrow);
  }
  EXPECT_EQ(DateTime::FromDate(2026, 1, 2, 3, 4, 5).ToString(), "2026-01-02T03:04:05Z");
}

TEST_F(ServerClockTest, TheDataStoreReadsTheServerClockOnceTheClientIsThere) {
  NetworkManager::SetServerTime(clock().UtcNowMillis() / 1000 + 100);
  // Read while no NetworkManager exists, so the 100-second offset is already set but not yet
  // applied.
  double device = DataManager::NowSeconds();
  auto* net = engine::GameObject::Create("DontDestroyObject")->AddComponent<NetworkManager>();
  EXPECT_NEAR(DataManager::NowSeconds() - device, 100.0, 1e-6);
  // Removed at once, so the next reading already falls back to the device clock.
  engine::DestroyImmediate(net->gameObject());
  EXPECT_NEAR(DataManager::NowSeconds(), device, 1e-6);
}

}  // namespace
