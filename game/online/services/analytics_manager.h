#pragma once

#include <cstdint>

#include "game/app/game_object_singleton.h"
#include "game/data/data_manager.h"
#include "game/data/spec/spec_enums.h"

// Where a rewarded advertisement was watched.
enum class RewardVideoLocation : int { FREE_COIN = 0 };
// Events of the game that have no place of their own.
enum class CommonEvent : int { GACHA = 0 };

const char* EnumName(RewardVideoLocation location);
const char* EnumName(CommonEvent event);

// Starts the analytics service, reports each activation of the application (when the manager
// wakes and whenever the application comes back), and offers the game's custom events. Every
// event carries USER_ID, the player's uid.
class AnalyticsManager : public GameObjectSingleton<AnalyticsManager> {
 public:
  int64_t lastStapTime = 0;  // kept; nothing reads it

  // "AD_WATCH" with LOCATION.
  void LogAdWatchEvent(RewardVideoLocation type);
  // "CURRENCY" with TYPE, LOCATION and VALUE (decimal text).
  void LogCurrencyEvent(CurrencyType type, CurrencyLocation location, int value);
  // "COMMON" with EVENT.
  void LogCommonEvent(CommonEvent commonEvent);

 protected:
  void Awake() override;
  void AttachSingleton() override;
  void OnDestroy() override;

 private:
  static void ReportActivation();
  int lifecycleListener_ = 0;
};
