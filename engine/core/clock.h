#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The UTC wall clock, injectable so tests and replays can move time. Game code never reads the
// system clock directly.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t UtcNowMillis() const = 0;

  static const Clock& Current();
  static int64_t NowMillis() { return Current().UtcNowMillis(); }
  static double NowUnixSeconds() { return static_cast<double>(NowMillis()) / 1000.0; }
  // Replaces the clock (null: back to the system clock).
  static void Set(std::shared_ptr<Clock> clock);

  // Seconds from 0001-01-01 00:00:00 UTC to the Unix epoch.
  static constexpr int64_t kYear1ToUnixSeconds = 62135596800LL;
};

class SystemClock final : public Clock {
 public:
  int64_t UtcNowMillis() const override;
};

// A clock that stands still until moved.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t unixMillis = 1767225600000LL) : now_(unixMillis) {}  // 2026-01-01
  int64_t UtcNowMillis() const override { return now_; }
  void SetMillis(int64_t m) { now_ = m; }
  void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * 1000.0); }

 private:
  int64_t now_;
};

// Installs a fake clock for the lifetime of the scope.
class ScopedFakeClock {
 public:
  explicit ScopedFakeClock(int64_t unixMillis = 1767225600000LL)
      : clock_(std::make_shared<FakeClock>(unixMillis)) {
    Clock::Set(clock_);
  }
  ~ScopedFakeClock() { Clock::Set(nullptr); }
  FakeClock& operator*() { return *clock_; }
  FakeClock* operator->() { return clock_.get(); }

 private:
  std::shared_ptr<FakeClock> clock_;
};

}  // namespace engine
