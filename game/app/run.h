#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/coroutine.h"

class Run;
using RunRef = std::shared_ptr<Run>;

// One scheduled action, driven by the frame loop on the CoroutineHelper. Every creation
// operation answers the new run, already started. A run goes pending → (action calls) → done;
// Abort only silences or shortens it, and a finished run keeps IsDone true.
class Run : public std::enable_shared_from_this<Run> {
 public:
  using Action = std::function<void()>;

  std::string CalleeName;  // an optional label (AfterRealtime); informational only
  bool isDone = false;
  bool abort = false;

  // Once after `delay` seconds of scaled game time.
  static RunRef After(float delay, Action action);
  // Once after `delay` seconds of real (unscaled) time.
  static RunRef AfterRealtime(float delay, Action action, std::string label = {});
  // Runs the sequence to its end, then the action once.
  static RunRef AfterCoroutine(engine::Coroutine sequence, Action action);
  // Once at the end of the current frame.
  static RunRef NextFrame(Action action);
  // Once at the next frame's update.
  static RunRef NextUpdate(Action action);
  // Once after the next fixed-step update.
  static RunRef NextFixedUpdate(Action action);
  // At once, then once every frame until aborted.
  static RunRef EachFrame(Action action);
  // Repeats with no limit: first after `initialDelay`, then every `interval`. A negative delay
  // or interval counts frames (its nearest whole number); an interval of 0 means every frame.
  static RunRef Every(float initialDelay, float interval, Action action);
  // The same, `count` times (0: no limit).
  static RunRef Every(float initialDelay, float interval, int count, Action action);
  // Every frame with a progress rising from above 0 to exactly 1 over `duration` seconds.
  static RunRef Lerp(float duration, std::function<void(float)> action);
  // Checks the condition once per frame (first at once); when it holds, calls the action once.
  static RunRef Wait(std::function<bool()> condition, Action action);
  // Runs the sequence to its end.
  static RunRef Coroutine(engine::Coroutine sequence);

  // A new run that calls the action once this run is done; it never reports done itself.
  RunRef ExecuteWhenDone(Action action);
  void Abort() { abort = true; }
  bool IsDone() const { return isDone; }
  // A handle, started on the CoroutineHelper, that ends once this run is done:
  //   co_await run->WaitFor();
  engine::CoroutineHandle WaitFor();

 private:
  static RunRef Start(std::function<engine::Coroutine(RunRef)> body);
  engine::CoroutineHandle action_;
};
