#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A date and time on the device's own calendar: the time zone the environment names (TZ, else
// the system's). Reminders "at noon" and times shown to the player are local; everything
// stored and compared is an instant on the Clock.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date and time of an instant (Unix seconds).
LocalDateTime ToLocalDateTime(int64_t unixSeconds);
// The instant of a local date and time; none when the date does not exist (the 30th of
// February, the 31st of April) or a field is out of range.
std::optional<int64_t> FromLocalDateTime(const LocalDateTime& local);
int DaysInMonth(int year, int month);
// "2026-03-10 12:00:00" in local time, from Unix milliseconds.
std::string FormatLocalTime(int64_t unixMillis);

}  // namespace engine
