#pragma once

#include <map>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/ui/ui_event.h"
#include "game/app/game_object_singleton.h"

enum class TimeCheckState : int { Nothing = -1, Complete = 0, Progress = 1 };

// Named countdown timers in seconds of game time. A timer can resume from an end time kept on
// the device (a 32-bit float of Unix milliseconds stored under the timer's name).
class LocalTimeCheckManager : public GameObjectSingleton<LocalTimeCheckManager> {
 public:
  // Raised once per whole second of a running timer: (name, whole seconds left).
  static inline engine::UIEvent<const std::string&, int> OnTimeTick;
  // Raised when a timer reaches 0.
  static inline engine::UIEvent<const std::string&> OnLocalTimeComplete;

  static void AddTimer(const std::string& name, float seconds);
  static void InitType(const std::string& name);
  static TimeCheckState GetTimeState(const std::string& name);
  static double GetSecond(const std::string& name);
  static void TimeComplete(const char* name);
  static void TimeComplete(const std::string& name) { TimeComplete(name.c_str()); }
  static void TimeNothing(const std::string& name);
  static void TimeClear(const std::string& name);
  static void SaveAndExit(const std::string& name);
  static void Clear();

  std::map<std::string, double> dicTimeCheck;  // > 0 running, 0 finished; absent: no timer
  std::map<std::string, engine::CoroutineHandle> dicTask;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  void RefreshTimeData(const std::string& name, double seconds);
  engine::Coroutine StartCheckLocalTimer(std::string name, double seconds);
  void StopTask(const std::string& name);
  void StopAll();
  int lifecycleListener_ = 0;
};
