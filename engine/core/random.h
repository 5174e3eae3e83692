#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A seeded uniform generator (xoshiro128**), the same on every compiler and platform.
class RandomState {
 public:
  explicit RandomState(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextU32();
  // Integers in [min, max): the upper end is excluded; min when max <= min.
  int Range(int min, int max);
  // Floats in [min, max]: both ends included.
  float Range(float min, float max);
  // A float in [0, 1], both ends included.
  float Value();

 private:
  uint32_t s_[4];
};

// The process-wide generator that game code draws from.
class Random {
 public:
  static void InitState(uint32_t seed) { state().Seed(seed); }
  static int Range(int min, int max) { return state().Range(min, max); }
  static float Range(float min, float max) { return state().Range(min, max); }
  static float value() { return state().Value(); }
  static RandomState& state();
};

}  // namespace engine
