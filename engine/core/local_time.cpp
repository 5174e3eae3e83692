/*
 * Converts between Unix time and the local calendar with the C library's time zone rules, and
 * formats instants as text. FormatLocalTime goes through ToLocalDateTime, and FromLocalDateTime
 * relies on DaysInMonth to refuse dates that do not exist.
 */
#include "engine/core/local_time.h"

#include <fmt/format.h>

#include <ctime>

namespace engine {

namespace {
// Rounds down where plain division rounds toward zero: -1500 ms over 1000 gives -1 with a
// remainder, so 1 is taken off and the result is -2.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

LocalDateTime ToLocalDateTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days for a bad month makes the day check in FromLocalDateTime fail for any day.
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<int64_t> FromLocalDateTime(const LocalDateTime& local) {
  // Checked up front because mktime would normalise instead of failing, turning 31 April into 1
  // May.
  if (local.day < 1 || local.day > DaysInMonth(local.year, local.month)) return std::nullopt;
  if (local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 ||
      local.second < 0 || local.second > 60)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // the zone's own rule for that day
  return static_cast<int64_t>(std::mktime(&tm));
}

std::string FormatLocalTime(int64_t unixMillis) {
  LocalDateTime l = ToLocalDateTime(FloorDiv(unixMillis, 1000));
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute,
                     l.second);
}

}  // namespace engine
