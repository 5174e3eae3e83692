/*
 * Converts between ticks counted from 0001-01-01 and calendar fields, leaving the calendar
 * arithmetic to std::chrono. Since sys_days counts from 1970-01-01, kEpochDays is subtracted on
 * the way out and added on the way in.
 */
#include "game/app/date_time.h"

#include <fmt/format.h>

#include <chrono>

namespace {
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;

std::chrono::year_month_day Ymd(int64_t ticks) {
  int64_t days = ticks / DateTime::TICKS_PER_DAY - kEpochDays;
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}};
}
}  // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
  std::chrono::sys_days d{std::chrono::year{year} /
                          std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)}};
  int64_t days = d.time_since_epoch().count() + kEpochDays;
  // The time parts are simply added up, so an hour of 24 lands at midnight of the next day.
  return DateTime{days * TICKS_PER_DAY +
                  (hour * 3600LL + minute * 60LL + second) * TICKS_PER_SECOND};
}

int DateTime::Year() const {
  return static_cast<int>(Ymd(ticks).year());
}
int DateTime::Month() const {
  return static_cast<int>(static_cast<unsigned>(Ymd(ticks).month()));
}
int DateTime::Day() const {
  return static_cast<int>(static_cast<unsigned>(Ymd(ticks).day()));
}

std::string DateTime::ToString() const {
  // Fractions of a second are dropped. A value of 45296 prints as 12:34:56: 45296 / 3600 = 12, 754
  // % 60 = 34 and 45296 % 60 = 56.
  int64_t secondOfDay = (ticks % TICKS_PER_DAY) / TICKS_PER_SECOND;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", Year(), Month(), Day(),
                     secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
}
