#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A channel notifications are grouped under, as a phone's settings list them.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 4: high (sound and a banner)

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("description", description);
    v("importance", importance);
  }
};

// One notification handed to the service.
struct LocalNotification {
  std::string title;
  std::string text;
  int64_t fireTimeMillis = 0;  // the instant it is due, Unix milliseconds
  std::string largeIcon;
  std::string smallIcon;
  std::string channelId;
};

// One entry of the schedule, as kept in the data folder.
struct ScheduledNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  int64_t fireTimeMillis = 0;
  std::string largeIcon;
  std::string smallIcon;
  bool shown = false;  // already shown on the desktop

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("channel", channel);
    v("title", title);
    v("text", text);
    v("fireTimeMillis", fireTimeMillis);
    v("largeIcon", largeIcon);
    v("smallIcon", smallIcon);
    v("shown", shown);
  }
};

// The device's local-notification service. The schedule and the channels live in the file
// "local_notifications.json" of the data folder, rewritten atomically on every change, so what
// a run schedules is still there for the next run (and for `velmora notifications`) until it
// is cancelled.
//
// While the application is in the background and has a window, a notification whose time has
// come is shown once through the desktop's notification service (over D-Bus). Without a
// desktop session the display is unavailable; the schedule works all the same.
class LocalNotifications {
 public:
  // Readies the service and answers whether it can schedule: false when the setting
  // "local_notifications" is off. An unreadable schedule file is kept aside (with a warning)
  // and the service starts with an empty one.
  static bool Initialize();
  static bool IsInitialized();
  // Adds or replaces a channel. Answers false when not initialised or the file cannot be
  // written.
  static bool RegisterNotificationChannel(const NotificationChannel& channel);
  // Schedules a notification and answers its id, or -1 with an error line: the service is not
  // initialised, the channel is not registered, or the schedule cannot be written (nothing of
  // this notification is then kept).
  static int SendNotification(const LocalNotification& notification);
  // Removes every scheduled notification and closes those shown on the desktop. The channels
  // stay. Also clears a schedule left by an earlier run.
  static void CancelAllNotifications();

  // What is scheduled now (read from the data folder), by fire time.
  static std::vector<ScheduledNotification> Scheduled();
  static std::vector<NotificationChannel> Channels();
  static std::string SchedulePath();

  // Shows, once each, the scheduled notifications due at the clock's now. The frame loop calls
  // it while the application is in the background; answers how many were shown.
  static int ShowDue();
  // Whether the desktop display is still believed to work (it turns false at the first refusal).
  static bool DisplayAvailable();

  // Tests: a display that replaces the desktop's (null: back to the desktop), and a filter
  // that makes SendNotification refuse (answers false: the disk "refuses" the write).
  using Display = std::function<bool(const ScheduledNotification&)>;
  static void SetDisplayForTests(Display display);
  static void SetSendFilterForTests(std::function<bool(const LocalNotification&)> filter);
  // Forgets everything in memory (a new run of the program); the file stays.
  static void ResetForTests();
};

}  // namespace engine
