/*
 * Follows scheduled notifications from sending through listing, display and cancelling, with the
 * test clock deciding what is due. The schedule lives in a file, so ResetForTests imitates a
 * restart: what is in memory goes and the next call has to read the file. Sending needs Initialize
 * and a registered channel first, while listing and cancelling work without them. Display
 * callbacks replace the desktop in some tests, and their return value tells the service whether
 * the notification was shown.
 */
#include "engine/services/local_notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "tests/support/fixtures.h"

namespace {
namespace fs = std::filesystem;
using engine::LocalNotification;
using engine::LocalNotifications;

class LocalNotificationsTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    LocalNotifications::ResetForTests();
  }
  void TearDown() override {
    LocalNotifications::ResetForTests();
    engine::Settings::ClearOverrides();
    WorldTest::TearDown();
  }

  // May be called when the service is already initialised, as one test does, so both steps have to
  // accept repetition.
  static void Ready() {
    ASSERT_TRUE(LocalNotifications::Initialize());
    ASSERT_TRUE(LocalNotifications::RegisterNotificationChannel({"A", "A", "A", 4}));
  }
  // Schedules relative to the test clock, in milliseconds: 60 seconds adds 60000, and 0 is due at
  // once. Returns a positive id, or -1 when the send is refused.
  int SendIn(double seconds, const std::string& title = "t") {
    LocalNotification n;
    n.title = title;
    n.text = title + " text";
    n.fireTimeMillis = clock().UtcNowMillis() + static_cast<int64_t>(seconds * 1000);
    n.largeIcon = "icon_l";
    n.smallIcon = "icon_s";
    n.channelId = "A";
    return LocalNotifications::SendNotification(n);
  }
  // Keeps the order of the listing, so comparing titles also checks the sorting by fire time.
  static std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& n : LocalNotifications::Scheduled()) titles.push_back(n.title);
    return titles;
  }
};

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheRunUntilCancelled) {
  Ready();
  // The later one is sent first, so the order in which they were sent would give the wrong
  // listing.
  EXPECT_GT(SendIn(300, "later"), 0);
  EXPECT_GT(SendIn(60, "sooner"), 0);
  auto list = LocalNotifications::Scheduled();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "sooner") << "listed by fire time";
  EXPECT_EQ(list[0].channel, "A");
  EXPECT_EQ(list[0].largeIcon, "icon_l");
  EXPECT_EQ(list[0].smallIcon, "icon_s");
  EXPECT_EQ(list[0].fireTimeMillis, clock().UtcNowMillis() + 60000);
  EXPECT_FALSE(fs::exists(LocalNotifications::SchedulePath() + ".tmp"));

  // From here the titles and the channel can come only from the file.
  LocalNotifications::ResetForTests();  // the next run of the program
  EXPECT_EQ(Titles(), (std::vector<std::string>{"sooner", "later"}));
  ASSERT_EQ(LocalNotifications::Channels().size(), 1u);

  LocalNotifications::CancelAllNotifications();  // without initialising first
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(LocalNotifications::Channels().size(), 1u) << "channels stay";
  ASSERT_TRUE(LocalNotifications::Initialize());
  EXPECT_GT(SendIn(10, "new"), 0) << "the channel of the earlier run is still registered";
}

TEST_F(LocalNotificationsTest, RefusedSendsKeepNothingOfThemselves) {
  LocalNotification n;
  n.title = "early";
  n.channelId = "A";
  // The same notification is refused twice for different reasons: the initialisation is checked
  // first, then the channel.
  EXPECT_EQ(LocalNotifications::SendNotification(n), -1) << "not initialised";
  EXPECT_TRUE(log().ContainsError("not initialised"));
  ASSERT_TRUE(LocalNotifications::Initialize());
  EXPECT_EQ(LocalNotifications::SendNotification(n), -1) << "no such channel";
  EXPECT_TRUE(log().ContainsError("no channel A"));
  Ready();
  // A filter that returns false makes the send fail with -1, and the refused notification must not
  // stay in the schedule.
  LocalNotifications::SetSendFilterForTests([](const LocalNotification& x) { return x.title != "bad"; });
  EXPECT_GT(SendIn(1, "good"), 0);
  EXPECT_EQ(SendIn(1, "bad"), -1);
  EXPECT_EQ(Titles(), std::vector<std::string>{"good"});
}

TEST_F(LocalNotificationsTest, TheSettingSwitchesTheServiceOff) {
  engine::Settings::Override("local_notifications", "false");
  EXPECT_FALSE(LocalNotifications::Initialize());
  EXPECT_FALSE(LocalNotifications::IsInitialized());
  // A service that is switched off must not even create its file.
  EXPECT_FALSE(fs::exists(LocalNotifications::SchedulePath()));
}

TEST_F(LocalNotificationsTest, AnUnreadableScheduleIsKeptAsideAndTheServiceStartsEmpty) {
  { std::ofstream(LocalNotifications::SchedulePath()) << "{\"notifications\": [ {\"id\": "; }
  // Reading alone warns and leaves the damaged file where it is; it is moved aside only once the
  // service is put to use below.
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  EXPECT_TRUE(fs::exists(LocalNotifications::SchedulePath())) << "a listing only reports it";
  EXPECT_TRUE(log().ContainsWarning("unreadable"));
  Ready();
  EXPECT_GT(SendIn(5), 0);
  int aside = 0;
  // The name carries a varying ending, so it is matched by its beginning. Exactly one copy shows
  // that the file was moved a single time.
  for (const auto& e : fs::directory_iterator(dataDir()))
    if (e.path().filename().string().starts_with("local_notifications.json.corrupt-")) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceWhileInTheBackground) {
  std::vector<std::string> shown;
  // Returning true marks the notification as shown.
  LocalNotifications::SetDisplayForTests([&](const engine::ScheduledNotification& n) {
    shown.push_back(n.title);
    return true;
  });
  Ready();
  SendIn(0, "now");
  SendIn(90, "soon");
  SendIn(3600, "later");

  Frames(2);
  EXPECT_TRUE(shown.empty()) << "in the foreground nothing is shown";
  engine::Application::SetPaused(true);
  // The second frame must not show "now" again.
  Frames(2);
  EXPECT_EQ(shown, std::vector<std::string>{"now"});
  // 100 seconds pass the 90 of "soon" but not the 3600 of "later".
  clock().AdvanceSeconds(100);
  Frames(3);
  EXPECT_EQ(shown, (std::vector<std::string>{"now", "soon"}));

  LocalNotifications::ResetForTests();  // a later run shows nothing twice
  std::vector<std::string> again;
  // The display is set again after the reset, with a new list, so anything shown by this run would
  // be seen apart from the first.
  LocalNotifications::SetDisplayForTests([&](const engine::ScheduledNotification& n) {
    again.push_back(n.title);
    return true;
  });
  ASSERT_TRUE(LocalNotifications::Initialize());
  // Asks directly, without pausing. Two entries are past their time, so 0 means that their shown
  // marks came back from the file.
  EXPECT_EQ(LocalNotifications::ShowDue(), 0);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(Titles().size(), 3u) << "shown ones stay listed until cancelled";
}

TEST_F(LocalNotificationsTest, ARefusingDisplayIsUnavailableAndTheScheduleStays) {
  int calls = 0;
  LocalNotifications::SetDisplayForTests([&](const engine::ScheduledNotification&) {
    ++calls;
    return false;
  });
  Ready();
  SendIn(0, "a");
  SendIn(0, "b");
  EXPECT_EQ(LocalNotifications::ShowDue(), 0);
  EXPECT_EQ(LocalNotifications::ShowDue(), 0);
  // Two notifications were due in two passes, yet the display was called once: the first refusal
  // ends that pass and the next one does not try again.
  EXPECT_EQ(calls, 1) << "not asked again once it refused";
  EXPECT_FALSE(LocalNotifications::DisplayAvailable());
  EXPECT_TRUE(log().ContainsWarning("Desktop notifications are unavailable"));
  EXPECT_EQ(Titles().size(), 2u);
}

TEST_F(LocalNotificationsTest, WithoutADesktopSessionTheDesktopDisplayIsUnavailable) {
  // No session bus: the desktop's service cannot be reached.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus", 1);
  Ready();
  SendIn(0, "due");
  EXPECT_EQ(LocalNotifications::ShowDue(), 0);
  EXPECT_FALSE(LocalNotifications::DisplayAvailable());
  EXPECT_EQ(Titles(), std::vector<std::string>{"due"});
  // An attempt that failed must not count as shown, so the entry is still pending.
  EXPECT_FALSE(LocalNotifications::Scheduled()[0].shown);
}

}  // namespace
