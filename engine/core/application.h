#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The hooks other engine modules hang into the frame; see Step for where each runs.
enum class FramePhase {
  Input,       // after the clock: pointer, keys, window events
  FixedStep,   // after every fixed step's FixedUpdate: physics and its triggers
  PostUpdate,  // after Update and the per-frame coroutines: the platform's tweens
  Render,      // after LateUpdate: drawing
};

// The frame loop. One frame (Step):
//   1. time: frame time, scaled time (frame time capped at 1/3 s, times timeScale), smoothed
//      time, frame count
//   2. Input hooks
//   3. fixed steps of 0.02 s of scaled time, as many as have accumulated: Start for new
//      behaviours, FixedUpdate, FixedStep hooks, coroutines waiting for the fixed step
//   4. Start for new behaviours, Update, coroutines waiting for the next frame, for seconds or
//      for a condition, PostUpdate hooks
//   5. LateUpdate, Render hooks, coroutines waiting for the end of the frame, deferred
//      destruction, a pending scene load
class Application {
 public:
  // Runs one frame that lasted `frameSeconds` of real time.
  static void Step(double frameSeconds);
  // Runs `frames` frames of 1/60 s each without sleeping (headless and tests).
  static void RunHeadlessFrames(int frames);
  // Runs 1/60 s frames until the predicate holds or maxFrames have run; answers whether it held.
  static bool RunHeadlessUntil(const std::function<bool()>& done, int maxFrames);
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The screen-sleep setting of a phone; kept for the game to set, with no effect on a desktop.
  static int sleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int v) { sleepTimeout_ = v; }

  static void Quit() { quitRequested_ = true; }
  static bool IsQuitRequested() { return quitRequested_; }

  // The application's life as a phone reports it: going to the background (a desktop window
  // minimised or losing focus), coming back, and quitting. Listeners run on the main thread
  // when the state changes; a repeated report of the same state changes nothing.
  enum class LifecycleEvent { Pause, Resume, Quit };
  static void SetPaused(bool paused);
  static bool IsPaused() { return paused_; }
  // Tells the listeners that the application is about to end (once per run of the program).
  static void NotifyQuitting();
  static int AddLifecycleListener(std::function<void(LifecycleEvent)> listener);
  static void RemoveLifecycleListener(int id);

  static int AddHook(FramePhase phase, std::function<void()> hook);
  static void RemoveHook(int id);

  // Destroys every object and coroutine, resets the clock and the input state: a fresh world for
  // tests and for a full restart. Scene and resource registrations and frame hooks stay.
  static void Reset();
  static bool IsInFrame() { return inFrame_; }

 private:
  static inline int targetFrameRate_ = 60;
  static inline int sleepTimeout_ = 0;
  static inline bool quitRequested_ = false;
  static inline bool inFrame_ = false;
  static inline bool paused_ = false;
};

}  // namespace engine
