#pragma once

#include <cstdint>

namespace engine {

// Frame timing. Scaled time is the frame time (capped at maximumDeltaTime) times timeScale;
// unscaled time ignores timeScale. While fixed steps run, deltaTime answers the fixed step.
class Time {
 public:
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float smoothDeltaTime() { return smoothDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float v) { fixedDeltaTime_ = v; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static void SetMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float v) { timeScale_ = v < 0.0f ? 0.0f : v; }

  // Seconds of scaled game time since the start; during fixed steps, the fixed-step clock.
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double fixedTime() { return fixedTime_; }
  static double unscaledTime() { return unscaledTime_; }
  // Unscaled seconds since start-up; in headless runs this is the sum of the fixed frame times,
  // so it replays exactly.
  static double realtimeSinceStartup() { return unscaledTime_; }
  static int frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

 private:
  friend class Application;
  static void Reset();
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline float smoothDeltaTime_ = 0.0f;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline float timeScale_ = 1.0f;
  static inline double time_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedAccumulator_ = 0.0;
  static inline int frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
