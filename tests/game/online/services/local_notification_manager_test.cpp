/*
 * Checks which reminders LocalNotificationManager leaves with the system when the game goes to the
 * background, and that coming back removes them. A test sets the clock, starts the manager, pauses
 * the application and reads the schedule back grouped by channel. The offline reward and the meal
 * times depend on the clock alone; the free jewel and chest also need a player whose advertisement
 * locks are running. The clock has to be set before the pause, because fire times are worked out
 * at that moment.
 */
#include "game/online/services/local_notification_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/local_time.h"
#include "engine/core/settings.h"
#include "engine/services/local_notifications.h"
#include "engine/storage/preference_store.h"
#include "game/app/preference.h"
#include "game/data/data_manager.h"
#include "tests/support/fixtures.h"
#include "tests/support/time_zone.h"

namespace {
using engine::Application;
using engine::LocalNotifications;
using velmora::test::LocalMillis;

// channel → the local fire times scheduled on it, in order.
using Schedule = std::map<std::string, std::vector<std::string>>;

class LocalNotificationManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::PreferenceStore::ResetDefault();
    LocalNotifications::ResetForTests();
  }
  void TearDown() override {
    LocalNotifications::ResetForTests();
    engine::Settings::ClearOverrides();
    WorldTest::TearDown();
    engine::PreferenceStore::ResetDefault();
  }

  LocalNotificationManager* StartGame() {
    return engine::GameObject::Create("DontDestroyObject")->AddComponent<LocalNotificationManager>();
  }
  // A player data store whose advertisement locks end after the given seconds (−1: unlocked).
  void PlayerWithLocks(int64_t jewelSeconds, int64_t chestSeconds) {
    auto* data = engine::GameObject::Create("data")->AddComponent<DataManager>();
    data->SetUserTimeData(TimeData{});
    // The store takes the absolute second at which a lock ends, so a duration is added to the
    // present and 0 stands for no lock. With 60 the lock ends a minute from now.
    auto end = [](int64_t s) { return s < 0 ? 0 : static_cast<int64_t>(DataManager::NowSeconds()) + s; };
    data->AddAdJewel(end(jewelSeconds));
    data->AddAdChest(end(chestSeconds));
    Frames(1);
  }
  void GoToBackground() { Application::SetPaused(true); }
  void ComeBack() { Application::SetPaused(false); }

  static Schedule Scheduled() {
    Schedule s;
    // The order of the service's list is kept within each channel, so the tests compare dates in
    // sequence and not as a set.
    for (const auto& n : LocalNotifications::Scheduled())
      s[n.channel].push_back(engine::FormatLocalTime(n.fireTimeMillis));
    return s;
  }
  // The year is fixed at 2026; the leap-year test therefore writes its dates out in full.
  static std::vector<std::string> Days(int month, std::initializer_list<int> days, int hour) {
    std::vector<std::string> out;
    for (int d : days) out.push_back(fmt::format("2026-{:02}-{:02} {:02}:00:00", month, d, hour));
    return out;
  }

  // In this POSIX form "KST-9" means nine hours ahead of UTC, with no summer time. Fixing the zone
  // keeps the expected local hours the same on any machine. As a member it is set before SetUp and
  // restored after TearDown.
  velmora::test::ScopedTimeZone zone_{"KST-9"};
};

// Each meal gets up to three daily reminders, beginning today if the hour is still to come and
// tomorrow if not. Days after the 30th are dropped and not replaced, so fewer than three may
// remain.
TEST_F(LocalNotificationManagerTest, LunchAndDinnerFollowTheClockAndStopAtTheThirtieth) {
  struct Case {
    const char* what;
    int64_t now;
    std::vector<std::string> lunch, dinner;
  };
  // At exactly 12:00:00 today's lunch counts as past, while at 11:59:59.6 it is still ahead. From
  // the 29th of March in the morning the three days would be 29, 30 and 31, and the last is cut.
  // On the evening of 28 February the next day would be the 29th, which 2026 lacks, so nothing is
  // left; the reminders don't slip into March.
  const Case cases[] = {
      {"11:00 on the 10th", LocalMillis(2026, 3, 10, 11), Days(3, {10, 11, 12}, 12), Days(3, {10, 11, 12}, 19)},
      {"12:00:00 on the 10th", LocalMillis(2026, 3, 10, 12), Days(3, {11, 12, 13}, 12), Days(3, {10, 11, 12}, 19)},
      {"12:00:00.4 on the 10th", LocalMillis(2026, 3, 10, 12, 0, 0, 400), Days(3, {11, 12, 13}, 12), Days(3, {10, 11, 12}, 19)},
      {"11:59:59.6 on the 10th", LocalMillis(2026, 3, 10, 11, 59, 59, 600), Days(3, {10, 11, 12}, 12), Days(3, {10, 11, 12}, 19)},
      {"19:30 on the 10th", LocalMillis(2026, 3, 10, 19, 30), Days(3, {11, 12, 13}, 12), Days(3, {11, 12, 13}, 19)},
      {"29th of a 31-day month, morning", LocalMillis(2026, 3, 29, 9), Days(3, {29, 30}, 12), Days(3, {29, 30}, 19)},
      {"29th of a 31-day month, afternoon", LocalMillis(2026, 3, 29, 13), Days(3, {30}, 12), Days(3, {29, 30}, 19)},
      {"29th of a 30-day month, morning", LocalMillis(2026, 4, 29, 9), Days(4, {29, 30}, 12), Days(4, {29, 30}, 19)},
      {"29th of a 30-day month, afternoon", LocalMillis(2026, 4, 29, 15), Days(4, {30}, 12), Days(4, {29, 30}, 19)},
      {"31st", LocalMillis(2026, 3, 31, 8), {}, {}},
      // February of a common year has no 29th or 30th: those reminders are left out.
      {"27 February, morning", LocalMillis(2026, 2, 27, 10), Days(2, {27, 28}, 12), Days(2, {27, 28}, 19)},
      {"28 February, evening", LocalMillis(2026, 2, 28, 20), {}, {}},
      {"26 February, evening", LocalMillis(2026, 2, 26, 20), Days(2, {27, 28}, 12), Days(2, {27, 28}, 19)},
  };
  // One manager serves all the rows. ComeBack at the end of each empties the schedule, so a row
  // doesn't see the reminders of the one before.
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock().SetMillis(c.now);
    GoToBackground();
    Schedule s = Scheduled();
    EXPECT_EQ(s["LUNCH_TIME"], c.lunch);
    EXPECT_EQ(s["DINNER_TIME"], c.dinner);
    // 10800 seconds are three hours; this reminder is not bound by the limit at the 30th and is
    // expected on the 31st too.
    EXPECT_EQ(s["TIME_REWARD"], std::vector<std::string>{engine::FormatLocalTime(c.now + 10800 * 1000)});
    ComeBack();
  }
}

TEST_F(LocalNotificationManagerTest, TheTwentyNinthOfFebruaryInALeapYear) {
  StartGame();
  clock().SetMillis(LocalMillis(2028, 2, 28, 11));
  GoToBackground();
  Schedule s = Scheduled();
  // In 2028 the 29th exists and is kept; the third day would be 30 February and is left out.
  EXPECT_EQ(s["LUNCH_TIME"], (std::vector<std::string>{"2028-02-28 12:00:00", "2028-02-29 12:00:00"}));
  EXPECT_EQ(s["DINNER_TIME"], (std::vector<std::string>{"2028-02-28 19:00:00", "2028-02-29 19:00:00"}));
}

TEST_F(LocalNotificationManagerTest, EveryNotificationCarriesItsChannelTextsAndIcons) {
  PlayerWithLocks(601, 1);
  clock().AdvanceSeconds(0.5);  // 600.5 and 0.5 seconds left: whole seconds 600 and 0
  // This frame lets the player data count the locks down at the present clock. The clock then
  // jumps to March, yet the reminders below use the remainder worked out here: 600 seconds after
  // the new time, not a lock that ended long ago.
  Frames(1);
  StartGame();
  // The half second shows the difference between the two kinds of fire time: the meals fall on the
  // full hour, while the others keep the 500 milliseconds.
  const int64_t now = LocalMillis(2026, 3, 10, 11, 0, 0, 500);
  clock().SetMillis(now);
  GoToBackground();

  auto list = LocalNotifications::Scheduled();
  // One offline reward, three lunches, three dinners, one jewel and one chest.
  ASSERT_EQ(list.size(), 9u);
  std::map<std::string, std::pair<std::string, std::string>> texts;
  for (const auto& n : list) {
    texts[n.channel] = {n.title, n.text};
    EXPECT_EQ(n.largeIcon, "icon_l");
    EXPECT_EQ(n.smallIcon, "icon_s");
  }
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(texts["TIME_REWARD"], P("오프라인 보상 완료", "지금 오프라인 보상을 받으시고 전장에 복귀하세요!!"));
  EXPECT_EQ(texts["LUNCH_TIME"], P("맛있는 점심시간 되세요~", "군단들이 당신을 기다립니다."));
  EXPECT_EQ(texts["DINNER_TIME"], P("오늘 하루도 수고하셨습니다.", "하루의 스트레스를 군단들과 함께!!!!"));
  EXPECT_EQ(texts["ADS_JEWEL"], P("무료 쥬얼 충전 완료", "상점에서 무료로 쥬얼을 받으시고 군단을 모으세요"));
  EXPECT_EQ(texts["ADS_CHEST"],
            P("무료 랜덤박스 충전 완료", "상점에서 무료로 랜덤박스 보상을 받으시고 군단을 모으세요"));

  // Fire times are now plus whole seconds; the reminders fall on the hour itself.
  std::map<std::string, int64_t> first;
  // Keeps the earliest-listed entry of each channel, which for the meals is today's.
  for (const auto& n : list)
    if (!first.count(n.channel)) first[n.channel] = n.fireTimeMillis;
  EXPECT_EQ(first["TIME_REWARD"], now + 10800 * 1000);
  EXPECT_EQ(first["ADS_JEWEL"], now + 600 * 1000);
  EXPECT_EQ(first["ADS_CHEST"], now) << "a lock with 0 seconds left fires at once";
  EXPECT_EQ(first["LUNCH_TIME"], LocalMillis(2026, 3, 10, 12));
  EXPECT_EQ(first["DINNER_TIME"], LocalMillis(2026, 3, 10, 19));

  std::vector<std::string> channels;
  for (const auto& c : LocalNotifications::Channels()) {
    channels.push_back(c.id);
    EXPECT_EQ(c.name, c.id);
    EXPECT_EQ(c.description, c.id);
    EXPECT_EQ(c.importance, 4);
  }
  // The order matters too: channels are registered in the same order in which the reminders are
  // sent.
  EXPECT_EQ(channels, (std::vector<std::string>{"TIME_REWARD", "LUNCH_TIME", "DINNER_TIME", "ADS_JEWEL", "ADS_CHEST"}));
}

TEST_F(LocalNotificationManagerTest, FreeJewelAndChestNeedARunningLockAndAPlayer) {
  StartGame();
  clock().SetMillis(LocalMillis(2026, 3, 10, 11));
  // The manager has to cope with there being no DataManager at all: the two lock reminders are
  // skipped, with no effect on the rest.
  GoToBackground();
  EXPECT_EQ(Scheduled().count("ADS_JEWEL") + Scheduled().count("ADS_CHEST"), 0u) << "no player data";
  ComeBack();

  // Now there is a player, but both locks end at 0, so there is nothing to wait for and no
  // reminder.
  PlayerWithLocks(-1, -1);
  GoToBackground();
  Schedule s = Scheduled();
  EXPECT_EQ(s.count("ADS_JEWEL") + s.count("ADS_CHEST"), 0u) << "no lock running";
  EXPECT_EQ(s["TIME_REWARD"].size(), 1u);
}

TEST_F(LocalNotificationManagerTest, ThePlayersSwitchTurnsEveryReminderOff) {
  // Both locks are running, so the empty schedule below can only be due to the switch.
  PlayerWithLocks(60, 60);
  StartGame();
  // Saved after the manager has started, so the switch must be read when the game goes to the
  // background and not just once at the start.
  Preference::SavePreference(Pref::NOTIFICATION, false);
  clock().SetMillis(LocalMillis(2026, 3, 10, 11));
  GoToBackground();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(LocalNotificationManagerTest, StartingAndComingBackCancelEverything) {
  // A schedule left behind by an earlier run of the game.
  ASSERT_TRUE(LocalNotifications::Initialize());
  // The channel is registered before the notification that names it is sent.
  ASSERT_TRUE(LocalNotifications::RegisterNotificationChannel({"TIME_REWARD", "TIME_REWARD", "TIME_REWARD", 4}));
  ASSERT_GT(LocalNotifications::SendNotification({"old", "old", 0, "icon_l", "icon_s", "TIME_REWARD"}), 0);
  LocalNotifications::ResetForTests();

  StartGame();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty()) << "cancelled when the game starts";
  clock().SetMillis(LocalMillis(2026, 3, 10, 11));
  GoToBackground();
  // One offline reward and three reminders for each meal; without player data there are no lock
  // reminders.
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 7u);
  GoToBackground();  // a repeated report changes nothing
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 7u);
  ComeBack();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  GoToBackground();
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 7u) << "a fresh set, not one added to the last";
}

TEST_F(LocalNotificationManagerTest, ARefusedNotificationEndsThePassAndKeepsWhatWasSent) {
  PlayerWithLocks(60, 60);
  StartGame();
  // Refuses the dinners, which stand in the middle of the order, so there is something before them
  // to keep and something after them to skip.
  LocalNotifications::SetSendFilterForTests(
      [](const engine::LocalNotification& n) { return n.channelId != "DINNER_TIME"; });
  clock().SetMillis(LocalMillis(2026, 3, 10, 11));
  GoToBackground();
  Schedule s = Scheduled();
  EXPECT_EQ(s["TIME_REWARD"].size(), 1u);
  EXPECT_EQ(s["LUNCH_TIME"].size(), 3u);
  // The locks are running and the filter would let their reminders through. They are missing
  // because the pass ends at the first refused dinner.
  EXPECT_EQ(s.count("DINNER_TIME") + s.count("ADS_JEWEL") + s.count("ADS_CHEST"), 0u);
  EXPECT_TRUE(log().ContainsError("the rest of this schedule is skipped"));
}

TEST_F(LocalNotificationManagerTest, AnUnavailableServiceSchedulesNothing) {
  // Set before the manager starts, so it meets the missing service already at its start.
  engine::Settings::Override("local_notifications", "false");
  StartGame();
  GoToBackground();
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  // Being unavailable is an ordinary state and not a failure, so it must leave no error in the
  // log.
  EXPECT_TRUE(log().Errors().empty());
}

}  // namespace
