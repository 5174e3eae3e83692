/*
 * Measures how long the run has lasted by stamping a start once the network client is loaded, then
 * subtracting that stamp on each update.
 */
#include "game/online/client/time_manager.h"

#include "game/online/client/network_manager.h"

void TimeManager::Start() {
  StartCoroutine(StartWhenClientIsLoaded());
}

engine::Coroutine TimeManager::StartWhenClientIsLoaded() {
  co_await engine::WaitUntil{[] { return NetworkManager::Loaded(); }};
  startDateTime = NetworkManager::UtcNow().UnixMillis();
  // Set after the stamp, so flowTime is never measured from a zero start.
  started_ = true;
}

void TimeManager::Update() {
  if (started_) flowTime = NetworkManager::UtcNow().UnixMillis() - startDateTime;
}
