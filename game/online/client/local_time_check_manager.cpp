/*
 * Runs named countdowns, each driven by a coroutine that wakes once a second and writes the time
 * left to dicTimeCheck, while dicTask keeps its handle so it can be stopped. The static calls go
 * through the singleton and do nothing, or report a finished timer, when it is absent. The two
 * maps are separate: stopping a task leaves the last time in place, and erasing a time does not
 * stop its task.
 */
#include "game/online/client/local_time_check_manager.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/storage/preference_store.h"

namespace {
engine::PreferenceStore& Store() {
  return engine::PreferenceStore::Default();
}
void DeleteStoredKey(const std::string& name) {
  if (!Store().HasKey(name)) return;
  Store().DeleteKey(name);
  Store().Save();
}
}  // namespace

void LocalTimeCheckManager::OnAttached() {
  lifecycleListener_ =
      engine::Application::AddLifecycleListener([this](engine::Application::LifecycleEvent e) {
        using E = engine::Application::LifecycleEvent;
        if (e == E::Pause) {
          // Nothing is stored: the countdowns simply end with the visit.
          StopAll();
          dicTimeCheck.clear();
        } else if (e == E::Quit) {
          // The names come from dicTimeCheck, so this also covers finished timers whose task is
          // already gone.
          for (const auto& [name, seconds] : dicTimeCheck) DeleteStoredKey(name);
          StopAll();
        }
      });
}

void LocalTimeCheckManager::OnDetached() {
  engine::Application::RemoveLifecycleListener(lifecycleListener_);
  lifecycleListener_ = 0;
}

void LocalTimeCheckManager::RefreshTimeData(const std::string& name, double seconds) {
  dicTimeCheck[name] = seconds;
}

void LocalTimeCheckManager::StopTask(const std::string& name) {
  auto it = dicTask.find(name);
  if (it == dicTask.end()) return;
  StopCoroutine(it->second);
  dicTask.erase(it);
}

void LocalTimeCheckManager::StopAll() {
  for (auto& [name, task] : dicTask) StopCoroutine(task);
  dicTask.clear();
}

void LocalTimeCheckManager::AddTimer(const std::string& name, float seconds) {
  LocalTimeCheckManager* m = Instance();
  if (!m) return;
  m->RefreshTimeData(name, seconds);
  // Without this, restarting a name would leave two coroutines overwriting the same entry.
  m->StopTask(name);
  m->dicTask[name] = m->StartCoroutine(m->StartCheckLocalTimer(name, seconds));
}

// The name is taken by value because the coroutine outlives the caller's string.
engine::Coroutine LocalTimeCheckManager::StartCheckLocalTimer(std::string name, double seconds) {
  double current = seconds;
  double lastWhole = -1.0;
  while (current > 0.0) {
    co_await engine::WaitForSeconds{1.0f};
    current -= 1.0;
    RefreshTimeData(name, current);
    // From 2.5 seconds the values are 1.5, 0.5 and −0.5, so the events carry 1, 0 and 0, and the
    // timer ends after three waits.
    if (OnTimeTick.listenerCount() > 0 && std::floor(current) != lastWhole) {
      lastWhole = std::floor(current);
      OnTimeTick.Invoke(name, static_cast<int>(current));  // truncated toward zero
    }
  }
  RefreshTimeData(name, 0.0);
  // Removed before the completion event, so a listener that restarts this name keeps its new
  // handle.
  dicTask.erase(name);  // the handle only; this coroutine ends here by itself
  SaveAndExit(name);
  OnLocalTimeComplete.Invoke(name);
}

void LocalTimeCheckManager::InitType(const std::string& name) {
  float stored = Store().GetFloat(name, -1.0f);
  if (!(stored > 0.0f)) return;
  // The stored value is an end time, so what remains is end minus now. A float near 1.7e12 moves
  // in steps of 131072 ms, so the result can be about 65 seconds off.
  double remaining =
      (static_cast<double>(stored) - static_cast<double>(engine::Clock::NowMillis())) / 1000.0;
  if (remaining > 0.0) AddTimer(name, static_cast<float>(remaining));
}

TimeCheckState LocalTimeCheckManager::GetTimeState(const std::string& name) {
  LocalTimeCheckManager* m = Instance();
  if (!m) return TimeCheckState::Complete;
  auto it = m->dicTimeCheck.find(name);
  // An unknown name counts as Complete, just like one that has reached 0.
  if (it == m->dicTimeCheck.end()) return TimeCheckState::Complete;
  if (it->second < 0.0) return TimeCheckState::Nothing;
  return it->second > 0.0 ? TimeCheckState::Progress : TimeCheckState::Complete;
}

double LocalTimeCheckManager::GetSecond(const std::string& name) {
  LocalTimeCheckManager* m = Instance();
  if (!m) return 0.0;
  auto it = m->dicTimeCheck.find(name);
  return it == m->dicTimeCheck.end() ? 0.0 : it->second;
}

void LocalTimeCheckManager::TimeComplete(const char* name) {
  LocalTimeCheckManager* m = Instance();
  if (!name || !m) return;
  // Ends the countdown early without raising OnLocalTimeComplete.
  m->StopTask(name);
  auto it = m->dicTimeCheck.find(name);
  if (it != m->dicTimeCheck.end()) it->second = 0.0;
}

void LocalTimeCheckManager::TimeNothing(const std::string& name) {
  // A running countdown would write the entry back at its next second, which is why TimeClear
  // stops it first.
  if (LocalTimeCheckManager* m = Instance()) m->dicTimeCheck.erase(name);
}

void LocalTimeCheckManager::TimeClear(const std::string& name) {
  if (!Instance()) return;
  TimeComplete(name);
  TimeNothing(name);
}

void LocalTimeCheckManager::SaveAndExit(const std::string& name) {
  LocalTimeCheckManager* m = Instance();
  if (!m || name.empty()) return;
  auto it = m->dicTimeCheck.find(name);
  // Only a timer with time left is dropped; a finished one keeps its entry at 0.
  if (it == m->dicTimeCheck.end() || !(it->second > 0.0)) return;
  m->StopTask(name);
  m->dicTimeCheck.erase(it);
  DeleteStoredKey(name);
}

void LocalTimeCheckManager::Clear() {
  LocalTimeCheckManager* m = Instance();
  if (!m) return;
  m->StopAll();
  for (const auto& [name, seconds] : m->dicTimeCheck) DeleteStoredKey(name);
  m->dicTimeCheck.clear();
  m->dicTask.clear();
}
