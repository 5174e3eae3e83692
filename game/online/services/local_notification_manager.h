#pragma once

#include <cstdint>

#include "game/app/game_object_singleton.h"

// Brings the player back with reminders the device shows while the game is away: the offline
// reward, lunch and dinner, and the end of the free-jewel and free-chest advertisement locks.
// Each time the application goes to the background it schedules a fresh set; when the game
// starts and each time it comes back it cancels them all (also those of an earlier run).
class LocalNotificationManager : public GameObjectSingleton<LocalNotificationManager> {
 public:
  static constexpr const char* CHANNEL_DAILY = "DAILY";                // not registered
  static constexpr const char* CHANNEL_SPECIAL_SHOP = "SPECIAL_SHOP";  // not registered
  static constexpr const char* CHANNEL_TIME_REWARD = "TIME_REWARD";
  static constexpr const char* CHANNEL_LUNCH_TIME = "LUNCH_TIME";
  static constexpr const char* CHANNEL_DINNER_TIME = "DINNER_TIME";
  static constexpr const char* CHANNEL_ADS_JEWEL = "ADS_JEWEL";
  static constexpr const char* CHANNEL_ADS_CHEST = "ADS_CHEST";
  static constexpr int ADD_PUSH_COUNT = 3;     // lunch (and dinner) reminders scheduled ahead
  static constexpr int PUSH_LUNCH_TIME = 12;   // local hour
  static constexpr int PUSH_DINNER_TIME = 19;  // local hour
  static constexpr int64_t OFFLINE_REWARD_SECONDS = 10800;
  // Reminders never go past this day of the month.
  static constexpr int LAST_PUSH_DAY = 30;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnApplicationPause(bool pause);
  // The pass run on going to the background; stops at the first notification the service
  // refuses, keeping those already sent.
  void ScheduleNotifications();
  // Sends one notification due `seconds` from `nowMillis`; false when the service refused it.
  static bool Send(const char* channel, const char* title, const char* text, int64_t nowMillis,
                   int64_t seconds);
  // The next ADD_PUSH_COUNT reminders at `hour`:00 local time.
  static bool SendDaily(int hour, const char* channel, const char* title, const char* text,
                        int64_t nowMillis);

  int lifecycleListener_ = 0;
};
