/*
 * Sends each log line to standard error, if the console settings allow it, and to all registered
 * sinks. One mutex guards the shared settings and the sink list, but is released before any output
 * is made. LogCapture is itself such a sink: it stores lines under its own mutex and, when quiet,
 * mutes the console for as long as it lives.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel consoleLevel = LogLevel::Warning;
  // A count and not a flag, so that overlapping quiet captures keep the console muted until the
  // last one ends.
  int consoleMuted = 0;
  bool consoleEnabled = true;
};
LogState& State() {
  static LogState* s = new LogState();  // never destroyed: logging may happen during exit
  return *s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Sinks are copied under the lock and called without it, so a sink may itself log or add and
  // remove sinks without deadlocking. They are called in order of id, which is the order they were
  // added.
  std::vector<Sink> sinks;
  bool toConsole;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    toConsole = s.consoleEnabled && s.consoleMuted == 0 && level >= s.consoleLevel;
  }
  if (toConsole) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetConsoleLevel(LogLevel minimum) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    // Write calls sinks outside its lock, so lines from several threads can arrive here at once.
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
  });
  if (quiet_) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ++s.consoleMuted;
  }
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sink_);
  if (quiet_) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    --s.consoleMuted;
  }
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::HasError(std::string_view text) const {
  // Errors() returns a copy, so the capture's mutex is not held during the comparison.
  for (auto& l : Errors())
    if (l == text) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view part) const {
  for (auto& l : Errors())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsWarning(std::string_view part) const {
  for (auto& l : Warnings())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
