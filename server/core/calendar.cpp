/*
 * Turns Unix seconds into ranking period numbers with integer arithmetic: DateNumber and
 * WeekNumber round down to a UTC day, then go through the civil date conversions.
 */
#include "server/core/calendar.h"

namespace server {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division rounds toward zero; this rounds down, so second -1 falls on day -1, not day 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  // Counts from 0000-03-01, so a leap day ends its year. Day 0 gives year 1969 and mp 10, hence
  // 1970-01-01.
  z += 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  if (m <= 2) ++y;
}

int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int DateNumber(int64_t unixSeconds) {
  int64_t y;
  int m, d;
  CivilFromDays(FloorDiv(unixSeconds, 86400), y, m, d);
  return static_cast<int>(y * 10000 + m * 100 + d);
}

int WeekNumber(int64_t unixSeconds) {
  int64_t days = FloorDiv(unixSeconds, 86400);
  int64_t weekday = (days + 3) % 7;  // 1970-01-01 was a Thursday; Monday = 0
  if (weekday < 0) weekday += 7;
  int64_t thursday = days - weekday + 3;  // the ISO year is the year of the week's Thursday
  int64_t y;
  int m, d;
  CivilFromDays(thursday, y, m, d);
  // Friday 2027-01-01 has its Thursday on 2026-12-31: 364 / 7 + 1 = 53, giving 202653.
  int64_t week = (thursday - DaysFromCivil(y, 1, 1)) / 7 + 1;
  return static_cast<int>(y * 100 + week);
}

}  // namespace server
