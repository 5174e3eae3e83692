/*
 * Hides texts in memory by XOR with the bytes of a per-holder key; XOR undoes itself, so Get
 * repeats the pass of Set on a copy.
 */
#include "engine/storage/obscured.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace detail {
uint64_t ObscureKey() {
  // Not for secrecy: a cheap, varying mask per holder.
  static std::atomic<uint64_t> state{static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()) | 1};
  // The atomic add gives concurrent callers different states to mix.
  uint64_t x = state.fetch_add(0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}
}  // namespace detail

std::string ObscuredString::Get() const {
  std::string s = hidden_;
  // Key bytes repeat every eight characters, lowest first: character 9 uses bits 8 to 15.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char>(s[i] ^ static_cast<char>(key_ >> ((i % 8) * 8)));
  return s;
}

void ObscuredString::Set(const std::string& s) {
  hidden_ = s;
  for (size_t i = 0; i < hidden_.size(); ++i)
    hidden_[i] = static_cast<char>(hidden_[i] ^ static_cast<char>(key_ >> ((i % 8) * 8)));
}

}  // namespace engine
