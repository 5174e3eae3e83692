#pragma once

#include <cstdint>

namespace server {

// Ranking periods, from whole seconds since 1970-01-01 UTC.
// The week number is the ISO 8601 week as year × 100 + week (2026-01-01 falls in 202601);
// weeks start on Monday 00:00 UTC. The date number is the UTC date as yyyymmdd.
int WeekNumber(int64_t unixSeconds);
int DateNumber(int64_t unixSeconds);

}  // namespace server
