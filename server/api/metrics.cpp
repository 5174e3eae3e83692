/*
 * Counts answered requests and their latencies in memory and renders them as text on demand.
 * Recording and rendering take the same mutex, so the text never shows a request in the counts
 * that is still absent from the histogram. Totals start at zero with each new object and only
 * grow.
 */
#include "server/api/metrics.h"

#include <cstdio>

namespace server {
namespace {

// Keeps bucket bounds short: 0.0005 stays 0.0005 and 1.0 becomes 1, where std::to_string would
// print six decimals.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

void Metrics::Record(std::string_view path, int status, double seconds) {
  std::lock_guard lock(mutex_);
  auto counts = requests_.find(path);
  if (counts == requests_.end())
    counts = requests_.emplace(std::string(path), StatusCounts{}).first;
  ++counts->second[status];
  auto hist = latency_.find(path);
  if (hist == latency_.end()) hist = latency_.emplace(std::string(path), Histogram{}).first;
  Histogram& h = hist->second;
  // Buckets are cumulative, as the format requires: 0.03 s raises the six from 0.05 to 2.5, while
  // 3 s raises none and shows only in count and sum.
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++h.buckets[i];
  ++h.count;
  h.sum += seconds;
}

std::string Metrics::Counter(std::string_view name, std::string_view help, uint64_t value) {
  std::string n(name);
  return "# HELP " + n + " " + std::string(help) + "\n# TYPE " + n + " counter\n" + n + " " +
         std::to_string(value) + "\n";
}

std::string Metrics::Text(std::string_view extra) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP velmora_http_requests_total Requests answered, by path and status.\n";
  out += "# TYPE velmora_http_requests_total counter\n";
  for (const auto& [path, counts] : requests_)
    for (const auto& [status, n] : counts)
      out += "velmora_http_requests_total{path=\"" + path + "\",status=\"" +
             std::to_string(status) + "\"} " + std::to_string(n) + "\n";
  out += "# HELP velmora_http_request_duration_seconds Time from request to answer, by path.\n";
  out += "# TYPE velmora_http_request_duration_seconds histogram\n";
  for (const auto& [path, h] : latency_) {
    std::string label = "path=\"" + path + "\"";
    for (size_t i = 0; i < kBuckets.size(); ++i)
      out += "velmora_http_request_duration_seconds_bucket{" + label + ",le=\"" +
             Number(kBuckets[i]) + "\"} " + std::to_string(h.buckets[i]) + "\n";
    // The +Inf bucket is not stored: it equals count, which also covers requests slower than the
    // last bound.
    out += "velmora_http_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
           std::to_string(h.count) + "\n";
    out += "velmora_http_request_duration_seconds_sum{" + label + "} " + Number(h.sum) + "\n";
    out += "velmora_http_request_duration_seconds_count{" + label + "} " + std::to_string(h.count) +
           "\n";
  }
  // Appended unchanged, so extra must bring its own line breaks.
  out += extra;
  return out;
}

}  // namespace server
