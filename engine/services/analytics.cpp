/*
 * Writes each report as one JSON line at the end of a log file. ActivateApp and LogEvent build the
 * fields, and Append stamps the time, opens the file, writes and closes it again, so nothing stays
 * open between reports. Reporting does not depend on Initialize having been called.
 */
#include "engine/services/analytics.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"

namespace engine {
namespace {
bool g_initialised = false;
bool g_warned = false;

// Splits milliseconds into whole seconds for the calendar and a remainder for the fraction: 1500
// gives 1970-01-01T00:00:01.500Z.
std::string UtcTimeText(int64_t unixMillis) {
  std::time_t t = static_cast<std::time_t>(unixMillis / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                     tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, unixMillis % 1000);
}

void Append(json::Value::Object line) {
  line.insert(line.begin(), {"time", json::Value(UtcTimeText(Clock::NowMillis()))});
  // The newline joins the text here so that line and ending go out in the same write.
  std::string text = json::Write(json::Value(std::move(line))) + "\n";
  std::string path = Analytics::LogPath();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ssize_t n = fd < 0 ? -1 : ::write(fd, text.data(), text.size());
  // Saved before close, which may overwrite errno.
  int err = errno;
  if (fd >= 0) ::close(fd);
  // A partial write counts as a failure, just like a failed open, which leaves n at -1.
  if (n == static_cast<ssize_t>(text.size())) return;
  // Warns once, so a folder that cannot be written does not fill the log with a line per report.
  if (!g_warned) Log::Warning("Analytics report not written to {}: {}", path, std::strerror(err));
  g_warned = true;
}
}  // namespace

std::string Analytics::LogPath() {
  return (std::filesystem::path(Settings::DataDir()) / "analytics.jsonl").string();
}

void Analytics::Initialize(std::function<void()> onInitialized) {
  g_initialised = true;
  if (onInitialized) onInitialized();
}

bool Analytics::IsInitialized() { return g_initialised; }

void Analytics::ActivateApp() {
  Append({{"type", json::Value("activate")}});
}

void Analytics::LogEvent(std::string_view name, std::optional<double> valueToSum,
                         const json::Value& parameters) {
  Append({{"type", json::Value("event")},
          {"name", json::Value(name)},
          {"valueToSum", valueToSum ? json::Value(*valueToSum) : json::Value()},
          {"parameters", parameters}});
}

void Analytics::ResetForTests() {
  g_initialised = false;
  g_warned = false;
}

}  // namespace engine
