#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

// Request counts by path and status and a latency histogram per path, written in the
// Prometheus text format. Paths the server does not serve are counted as "other", so that
// strangers cannot grow the table.
class Metrics {
 public:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

  void Record(std::string_view path, int status, double seconds);
  // Extra lines to append (store counters and the like).
  std::string Text(std::string_view extra = {}) const;
  // The lines of one counter without labels.
  static std::string Counter(std::string_view name, std::string_view help, uint64_t value);

 private:
  struct Histogram {
    std::array<uint64_t, kBuckets.size()> buckets{};
    uint64_t count = 0;
    double sum = 0;
  };
  using StatusCounts = std::map<int, uint64_t>;
  mutable std::mutex mutex_;
  // The paths are a fixed set: a key is made only the first time a path is seen.
  std::map<std::string, StatusCounts, std::less<>> requests_;
  std::map<std::string, Histogram, std::less<>> latency_;
};

}  // namespace server
