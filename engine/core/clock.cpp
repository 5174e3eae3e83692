/*
 * Keeps one replaceable process-wide clock behind a mutex, with a static system clock as the
 * fallback.
 */
#include "engine/core/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::shared_ptr<Clock> g_clock;
}  // namespace

int64_t SystemClock::UtcNowMillis() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const Clock& Clock::Current() {
  static SystemClock system;
  std::lock_guard lock(g_mutex);
  // The lock ends on return, so the reference is good only while the clock stays owned.
  return g_clock ? *g_clock : static_cast<const Clock&>(system);
}

void Clock::Set(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(g_mutex);
  g_clock = std::move(clock);
}

}  // namespace engine
