/*
 * Counts events in fixed minutes, now / 60, with one window per key behind a mutex. A window from
 * another minute counts as zero, so no timer has to reset it. A limit of 0 or less turns counting
 * off. HasRoom and Count lock separately; Take checks and counts under one lock, so two threads
 * cannot both get the last slot.
 */
#include "server/core/rate_limiter.h"

namespace server {

int RateLimiter::CountIn(std::string_view key, int64_t minute) const {
  auto it = windows_.find(std::string(key));
  return it == windows_.end() || it->second.minute != minute ? 0 : it->second.count;
}

// Expects mutex_ to be held. The table is walked when the minute changes; further calls in that
// minute return at once.
void RateLimiter::Sweep(int64_t minute) {
  if (minute == sweptMinute_) return;
  sweptMinute_ = minute;
  for (auto it = windows_.begin(); it != windows_.end();)
    it = it->second.minute < minute ? windows_.erase(it) : std::next(it);
}

bool RateLimiter::HasRoom(std::string_view key, int64_t now) const {
  if (perMinute_ <= 0) return true;
  std::lock_guard lock(mutex_);
  return CountIn(key, now / 60) < perMinute_;
}

void RateLimiter::Count(std::string_view key, int64_t now) {
  if (perMinute_ <= 0) return;
  int64_t minute = now / 60;
  std::lock_guard lock(mutex_);
  Sweep(minute);
  Window& w = windows_[std::string(key)];
  if (w.minute != minute) w = Window{minute, 0};
  ++w.count;
}

bool RateLimiter::Take(std::string_view key, int64_t now) {
  if (perMinute_ <= 0) return true;
  int64_t minute = now / 60;
  std::lock_guard lock(mutex_);
  Sweep(minute);
  Window& w = windows_[std::string(key)];
  if (w.minute != minute) w = Window{minute, 0};
  if (w.count >= perMinute_) return false;
  ++w.count;
  return true;
}

}  // namespace server
