#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/coroutine.h"
#include "game/app/game_object_singleton.h"

// How long this run has lasted on the server-corrected clock.
class TimeManager : public GameObjectSingleton<TimeManager> {
 public:
  int64_t startDateTime = 0;  // Unix milliseconds when the run clock started
  int64_t flowTime = 0;       // milliseconds since then

  // Kept for callers that name a key; they do nothing.
  void Init(std::string_view) {}
  void TimePause(std::string_view) {}
  void TimeClear(std::string_view) {}

  bool IsStarted() const { return started_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Coroutine StartWhenClientIsLoaded();
  bool started_ = false;
};
