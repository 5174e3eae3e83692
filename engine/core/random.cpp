/*
 * Implements the seeded generator and the ranges drawn from it. Seed fills the four state words,
 * NextU32 advances them, and each integer or float draw is derived from NextU32, so the same seed
 * and the same calls repeat the same sequence.
 */
#include "engine/core/random.h"

namespace engine {

static uint32_t SplitMix(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void RandomState::Seed(uint32_t seed) {
  uint32_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
  // An all-zero state would only ever produce zeros, since the update uses nothing but shifts,
  // rotations and xors.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomState::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int RandomState::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // Products with a low half under 2^32 mod span are redrawn. For a span of 6 the threshold is
    // 4, which leaves every result equally many products.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float RandomState::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come up.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomState::Range(float min, float max) {
  float t = Value();
  float v = min + (max - min) * t;
  // Rounding in the sum could miss max slightly, so the top end is set exactly.
  if (t >= 1.0f) v = max;
  return v;
}

RandomState& Random::state() {
  static RandomState s(0x5eed);
  return s;
}

}  // namespace engine
