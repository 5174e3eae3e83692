/*
 * Schedules reminders with the device when the application pauses and cancels them when it
 * resumes. A pause runs one pass: initialise the service, register the channels, clear the old
 * set, check the player's setting, then send. The whole pass works from a single reading of the
 * clock, and its senders return false on refusal so that the chain can stop.
 */
#include "game/online/services/local_notification_manager.h"

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/local_time.h"
#include "engine/core/log.h"
#include "engine/services/local_notifications.h"
#include "game/app/preference.h"
#include "game/data/data_manager.h"

namespace {
constexpr const char* kLargeIcon = "icon_l";
constexpr const char* kSmallIcon = "icon_s";
constexpr int kHighImportance = 4;

// Whole seconds from `fromMillis` to the instant `toSeconds`, cut toward zero.
int64_t SecondsUntil(int64_t fromMillis, int64_t toSeconds) {
  // From 1500 ms to second 3 this gives (3000 - 1500) / 1000 = 1, and an instant already past
  // gives zero or a negative number.
  return (toSeconds * 1000 - fromMillis) / 1000;
}

// `millis` cut down to its whole second.
int64_t WholeSecondMillis(int64_t millis) {
  // The second modulo keeps the remainder non-negative for times before the epoch as well: 1500
  // becomes 1000, and -1500 becomes -2000 rather than -1000.
  return millis - ((millis % 1000) + 1000) % 1000;
}
}  // namespace

void LocalNotificationManager::Awake() {
  GameObjectSingleton<LocalNotificationManager>::Awake();
  // Only the registered singleton listens; a second listener would schedule the same set again on
  // each pause.
  if (Instance() != this) return;
  engine::LocalNotifications::CancelAllNotifications();
  lifecycleListener_ = engine::Application::AddLifecycleListener([this](auto event) {
    if (event == engine::Application::LifecycleEvent::Pause) OnApplicationPause(true);
    if (event == engine::Application::LifecycleEvent::Resume) OnApplicationPause(false);
  });
}

void LocalNotificationManager::OnDestroy() {
  if (lifecycleListener_ != 0) engine::Application::RemoveLifecycleListener(lifecycleListener_);
  lifecycleListener_ = 0;
  GameObjectSingleton<LocalNotificationManager>::OnDestroy();
}

void LocalNotificationManager::OnApplicationPause(bool pause) {
  if (pause)
    ScheduleNotifications();
  else
    engine::LocalNotifications::CancelAllNotifications();
}

bool LocalNotificationManager::Send(const char* channel, const char* title, const char* text,
                                    int64_t nowMillis, int64_t seconds) {
  engine::LocalNotification n;
  n.title = title;
  n.text = text;
  n.fireTimeMillis = nowMillis + seconds * 1000;
  n.largeIcon = kLargeIcon;
  n.smallIcon = kSmallIcon;
  n.channelId = channel;
  // A negative result from the service means the notification was refused.
  return engine::LocalNotifications::SendNotification(n) >= 0;
}

bool LocalNotificationManager::SendDaily(int hour, const char* channel, const char* title,
                                         const char* text, int64_t nowMillis) {
  // Counted from the current whole second, so a reminder fires on the hour itself rather than
  // the fraction of a second before it.
  nowMillis = WholeSecondMillis(nowMillis);
  const engine::LocalDateTime now = engine::ToLocalDateTime(nowMillis / 1000);
  engine::LocalDateTime target{now.year, now.month, now.day, hour, 0, 0};
  // Days added to today. For hour 12 on the 10th, at 11:00 the passes use offsets 0, 1 and 2 (the
  // 10th, 11th and 12th); at 13:00 today's reminder has passed, so they use 1, 2 and 3.
  int offset = 0;
  for (int pass = 1; pass <= ADD_PUSH_COUNT; ++pass) {
    if (pass == 1) {
      std::optional<int64_t> today = engine::FromLocalDateTime(target);
      // Exactly on the hour the difference is 0, which counts as passed, so no reminder fires at
      // the moment of scheduling.
      if (today && SecondsUntil(nowMillis, *today) <= 0) offset = 1;
    } else {
      offset += 1;
    }
    // The month is never advanced, so passes beyond the limit are dropped: at 11:00 on the 29th,
    // hour 12 gets the 29th and 30th only. Skipping is not a failure, and the result stays true.
    if (now.day + offset > LAST_PUSH_DAY) continue;
    target.day = now.day + offset;
    // A day the month does not have (the 29th or 30th of February) gets no reminder.
    std::optional<int64_t> at = engine::FromLocalDateTime(target);
    if (!at) continue;
    if (!Send(channel, title, text, nowMillis, SecondsUntil(nowMillis, *at))) return false;
  }
  return true;
}

void LocalNotificationManager::ScheduleNotifications() {
  using engine::LocalNotifications;
  if (!LocalNotifications::Initialize()) return;
  // Registration comes before any sending, since each notification names one of these channels.
  // One failure gives up the whole pass.
  for (const char* id : {CHANNEL_TIME_REWARD, CHANNEL_LUNCH_TIME, CHANNEL_DINNER_TIME,
                         CHANNEL_ADS_JEWEL, CHANNEL_ADS_CHEST}) {
    if (!LocalNotifications::RegisterNotificationChannel({id, id, id, kHighImportance})) {
      engine::Log::Error("LocalNotificationManager: channel {} not registered; nothing scheduled", id);
      return;
    }
  }
  // Cleared before the setting is read, so a player who switched notifications off is also rid of
  // those scheduled earlier.
  LocalNotifications::CancelAllNotifications();

  // The player's switch for notifications covers every reminder.
  if (!Preference::LoadPreference(Pref::NOTIFICATION, true)) return;
  const int64_t now = engine::Clock::NowMillis();
  DataManager* data = DataManager::Instance();
  // The && chain stops at the first refusal. The two advertisement reminders count as successful
  // without being sent when there is no data manager or when their remaining time is negative.
  bool ok = Send(CHANNEL_TIME_REWARD, "오프라인 보상 완료", "지금 오프라인 보상을 받으시고 전장에 복귀하세요!!",
                 now, OFFLINE_REWARD_SECONDS) &&
            SendDaily(PUSH_LUNCH_TIME, CHANNEL_LUNCH_TIME, "맛있는 점심시간 되세요~",
                      "군단들이 당신을 기다립니다.", now) &&
            SendDaily(PUSH_DINNER_TIME, CHANNEL_DINNER_TIME, "오늘 하루도 수고하셨습니다.",
                      "하루의 스트레스를 군단들과 함께!!!!", now) &&
            (!data || data->AdsJewelTime() < 0 ||
             Send(CHANNEL_ADS_JEWEL, "무료 쥬얼 충전 완료", "상점에서 무료로 쥬얼을 받으시고 군단을 모으세요",
                  now, data->AdsJewelTime())) &&
            (!data || data->AdsChestTime() < 0 ||
             Send(CHANNEL_ADS_CHEST, "무료 랜덤박스 충전 완료",
                  "상점에서 무료로 랜덤박스 보상을 받으시고 군단을 모으세요", now, data->AdsChestTime()));
  if (!ok) engine::Log::Error("LocalNotificationManager: the rest of this schedule is skipped");
}
