#pragma once

#include <cstdint>
#include <string>

// A UTC instant on the calendar tick scale: 100-nanosecond ticks counted from 0001-01-01
// 00:00:00 UTC (the proleptic Gregorian calendar).
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = 864'000'000'000;
  // Ticks at 1970-01-01 00:00:00 UTC.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

  static DateTime FromUnixMillis(int64_t millis) {
    return DateTime{UNIX_EPOCH_TICKS + millis * 10'000};
  }
  // From seconds on the calendar scale (the game clock's NowSeconds), to the nearest tick.
  static DateTime FromCalendarSeconds(double seconds) {
    return DateTime{static_cast<int64_t>(seconds * 1e7 + (seconds >= 0 ? 0.5 : -0.5))};
  }
  static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);

  int64_t UnixMillis() const { return (ticks - UNIX_EPOCH_TICKS) / 10'000; }
  DateTime AddSeconds(int64_t s) const { return DateTime{ticks + s * TICKS_PER_SECOND}; }
  DateTime AddDays(int64_t d) const { return DateTime{ticks + d * TICKS_PER_DAY}; }
  // Midnight of the same day.
  DateTime Date() const { return DateTime{ticks - ticks % TICKS_PER_DAY}; }

  int Year() const;
  int Month() const;
  int Day() const;
  // "2026-01-02T03:04:05Z".
  std::string ToString() const;

  friend bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
};
