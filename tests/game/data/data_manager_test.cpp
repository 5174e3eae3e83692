/*
 * Checks the store of player data and its clock. Live values such as coins and jewels are copied
 * from the user record when it is set, change on their own, and are written back by
 * RefreshUserData before a save. Timed benefits and ad locks live in a separate time record as end
 * times in seconds, compared with a game clock that tests can advance or replace. The remaining ad
 * lock time is worked out once per frame, so a test has to run a frame before reading it.
 */
#include "game/data/data_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/storage/preference_store.h"
#include "game/app/ostrel_utils.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int64_t kDay = 86400;

class DataManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    data = engine::GameObject::Create("DontDestroyObject")->AddComponent<DataManager>();
  }
  void TearDown() override {
    // The clock source is shared by the whole class and may refer to a test's local variable, so
    // it is removed before the next test.
    DataManager::SetNowSource(nullptr);
    WorldTest::TearDown();
  }
  // Whole seconds on the game clock.
  int64_t Now() const { return static_cast<int64_t>(DataManager::NowSeconds()); }

  DataManager* data = nullptr;
};

TEST_F(DataManagerTest, StartsWithWaveOneAndNoRecords) {
  EXPECT_EQ(DataManager::Instance(), data);
  EXPECT_EQ(data->Wave(), 1);
  EXPECT_EQ(data->Coin(), 0);
  // -1 means that no lock is running; 0 is a different answer, given in the last second of a lock.
  EXPECT_EQ(data->AdsJewelTime(), -1);
  EXPECT_EQ(data->AdsChestTime(), -1);
  EXPECT_EQ(data->UserData(), nullptr);
  EXPECT_EQ(data->UnitCard(), nullptr);
  EXPECT_EQ(data->UserTimeData(), nullptr);
  EXPECT_FALSE(data->IsDataLoaded());
  EXPECT_FALSE(data->IsAdFree());
  data->AddAdFree(1);  // without a time record: nothing to extend, no crash
  Frames(2);           // the per-frame step waits for the time record
  EXPECT_EQ(data->AdsJewelTime(), -1);
  EXPECT_EQ(data->GetPartyTicketPrice(), 100);
}

// The second constant is the number of seconds from the start of year 1 to the Unix epoch. An
// installed source replaces the whole sum: its 1000 comes back without that offset.
TEST_F(DataManagerTest, GameClockCountsFromYearOne) {
  // The fake clock starts at 2026-01-01 00:00:00 UTC.
  EXPECT_DOUBLE_EQ(DataManager::NowSeconds(), 1767225600.0 + 62135596800.0);
  clock().AdvanceSeconds(1.5);
  EXPECT_DOUBLE_EQ(DataManager::NowSeconds(), 1767225601.5 + 62135596800.0);
  DataManager::SetNowSource([] { return 1000.0; });
  EXPECT_DOUBLE_EQ(DataManager::NowSeconds(), 1000.0);
}

TEST_F(DataManagerTest, LiveValuesComeFromTheUserRecordAndGoBackBeforeASave) {
  UserData user;
  // Larger than a 32-bit integer can hold, so a narrowing anywhere on the way would change the
  // value.
  user.coin = 5000000000LL;
  user.jewel = 40;
  user.crown = 3;
  user.trophy = 10;
  user.wave = 12;
  user.accGetJewel = 1000;
  user.accUseJewel = 960;
  data->SetUserData(user);
  EXPECT_EQ(data->Coin(), 5000000000LL);
  EXPECT_EQ(data->Jewel(), 40);
  EXPECT_EQ(data->Crown(), 3);
  EXPECT_EQ(data->Trophy(), 10);
  EXPECT_EQ(data->Wave(), 12);

  data->AddCoin(250);
  data->UseCoin(50);
  data->AddJewel(100);
  data->UseJewel(30);
  data->AddCrown(4);
  data->UseCrown(1);
  data->ChangeTrophy(-15);
  data->AddWave();
  EXPECT_EQ(data->Coin(), 5000000200LL);
  EXPECT_EQ(data->Jewel(), 110);
  EXPECT_EQ(data->Crown(), 6);
  EXPECT_EQ(data->Trophy(), -5);  // nothing clamps
  EXPECT_EQ(data->Wave(), 13);
  // Jewel totals follow every change at once; the other fields wait for the save.
  EXPECT_EQ(data->UserData()->accGetJewel, 1100);
  // Spending adds to the used total, 960 + 30 = 990, just as the 100 jewels gained took the other
  // total from 1000 to 1100.
  EXPECT_EQ(data->UserData()->accUseJewel, 990);
  EXPECT_EQ(data->UserData()->coin, 5000000000LL);

  // The refresh sets the level itself, so this 7 must not survive it. Refreshing twice shows that
  // the values are copied and not added again.
  data->UserData()->lv = 7;
  for (int save = 0; save < 2; ++save) {
    data->RefreshUserData();
    const UserData& u = *data->UserData();
    EXPECT_EQ(u.lv, 1);
    EXPECT_EQ(u.ver, Ostrel::Utils::GetVersionAsNumber());
    EXPECT_EQ(u.coin, 5000000200LL);
    EXPECT_EQ(u.jewel, 110);
    EXPECT_EQ(u.crown, 6);
    EXPECT_EQ(u.trophy, -5);
    EXPECT_EQ(u.wave, 13);
  }
}

// The running jewel totals belong to the user record, so without one they are skipped and the live
// value still changes.
TEST_F(DataManagerTest, SpendingJewelsWithoutAUserRecordChangesOnlyTheLiveValue) {
  data->AddJewel(100);
  data->UseJewel(30);
  EXPECT_EQ(data->Jewel(), 70);
}

TEST_F(DataManagerTest, AdFreeAndFastPlayExtendFromNowOnceEnded) {
  data->SetUserTimeData(TimeData{});
  const int64_t now = Now();
  // An extension counts from the later of the current end and now: with 1000 seconds left a day
  // ends at now + 87400, and after the end it ends at now + 86400.
  struct Case {
    const char* what;
    int64_t end;
    int64_t after;
  } cases[] = {
      {"still running", now + 1000, now + 1000 + kDay},
      {"ended", now - 1000, now + kDay},
      {"never set", 0, now + kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data->UserTimeData()->adFreeT = c.end;
    data->AddAdFree(1);
    EXPECT_EQ(data->UserTimeData()->adFreeT, c.after);
    EXPECT_TRUE(data->IsAdFree());

    data->UserTimeData()->fastPlayT = c.end;
    // AddFastPlay takes seconds, while AddAdFree takes days.
    data->AddFastPlay(kDay);
    EXPECT_EQ(data->UserTimeData()->fastPlayT, c.after);
  }
  data->UserTimeData()->adFreeT = now;
  EXPECT_FALSE(data->IsAdFree());  // the period ends at its end time
  data->AddAdFree(3);
  EXPECT_EQ(data->UserTimeData()->adFreeT, now + 3 * kDay);
}

TEST_F(DataManagerTest, AdLocksCountDownEachFrame) {
  TimeData time;
  time.partyBuyC = 3;
  data->SetUserTimeData(time);
  // Three tickets already bought raise the price to 400, from 100 without a time record.
  EXPECT_EQ(data->GetPartyTicketPrice(), 400);

  const int64_t now = Now();
  data->AddAdJewel(now + 300);
  data->AddAdChest(now + 60);
  EXPECT_TRUE(data->IsAdJewel());
  EXPECT_TRUE(data->IsAdChest());
  EXPECT_EQ(data->AdsJewelTime(), -1);  // computed by the next frame
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), 300);
  EXPECT_EQ(data->AdsChestTime(), 60);

  // The chest lock has exactly nothing left and is over, while the jewel lock has 300 - 60 = 240
  // seconds to go.
  clock().AdvanceSeconds(60);
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), 240);
  EXPECT_EQ(data->AdsChestTime(), -1);
  EXPECT_FALSE(data->IsAdChest());

  // This leaves 0.5 seconds, which is cut down to 0 while the lock still holds.
  clock().AdvanceSeconds(239.5);
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), 0);  // half a second left
  EXPECT_TRUE(data->IsAdJewel());

  clock().AdvanceSeconds(0.5);
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), -1);
  EXPECT_FALSE(data->IsAdJewel());
}

TEST_F(DataManagerTest, TimersFollowTheInstalledClock) {
  data->SetUserTimeData(TimeData{});
  double serverNow = 5000.0;
  // Captured by reference, so assigning serverNow moves the game clock for the next frame.
  DataManager::SetNowSource([&serverNow] { return serverNow; });
  data->AddAdJewel(5300);
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), 300);
  serverNow = 5301.0;
  Frames(1);
  EXPECT_EQ(data->AdsJewelTime(), -1);
}

TEST_F(DataManagerTest, FixedAnswers) {
  EXPECT_EQ(data->GetExpLevel(12345), 1);
  EXPECT_FLOAT_EQ(data->GetCardPackDiscountRate(), 0.1f);
  EXPECT_TRUE(data->CreateQuestData().empty());
}

}  // namespace
