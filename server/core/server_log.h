#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace server {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// The server's log: one line per event, "2026-01-31T12:00:00.250Z INFO message", to stderr
// unless a sink is set; control characters in a message (line breaks included) are written as
// \xNN, so every event stays one line. Safe to call from any thread. Never pass tokens,
// passwords or request bodies to it; pass anything else taken from a request through LogSafe.
class ServerLog {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;
  static void SetSink(Sink sink);  // nullptr: stderr
  static void SetLevel(LogLevel level);
  static bool Enabled(LogLevel level);

  static void Write(LogLevel level, std::string_view message);
  static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warn(std::string_view m) { Write(LogLevel::Warn, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }
};

const char* LogLevelName(LogLevel level);

// Text from a request, fit for a log line: every byte outside printable ASCII, the space and
// the backslash written as \xNN, so that it stays one field of one line; cut at maxBytes
// (marked with "...").
std::string LogSafe(std::string_view text, size_t maxBytes = 256);

}  // namespace server
