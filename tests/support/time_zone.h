#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/local_time.h"

namespace velmora::test {

// Puts the process in a time zone (a POSIX TZ text such as "KST-9") for the scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// Unix milliseconds of a local date and time (which must exist).
inline int64_t LocalMillis(int year, int month, int day, int hour, int minute = 0, int second = 0,
                           int millis = 0) {
  return *engine::FromLocalDateTime({year, month, day, hour, minute, second}) * 1000 + millis;
}

}  // namespace velmora::test
