#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's log. Lines go to standard error (warnings and errors always, information when
// verbose) and to every registered sink. Thread-safe, so the embedded server may use it too.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Which levels reach standard error; Info is off unless asked for.
  static void SetConsoleLevel(LogLevel minimum);
  // Silences standard error entirely (sinks still receive every line).
  static void SetConsoleEnabled(bool enabled);
};

// Collects log lines while it lives; tests use it to check the error lines a rule must write.
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines(LogLevel level) const;
  std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }
  std::vector<std::string> Warnings() const { return Lines(LogLevel::Warning); }
  bool HasError(std::string_view text) const;    // an error line equal to text
  bool ContainsError(std::string_view part) const;  // an error line containing part
  bool ContainsWarning(std::string_view part) const;
  void Clear();

 private:
  struct Entry {
    LogLevel level;
    std::string text;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  int sink_ = -1;
  bool quiet_;
};

}  // namespace engine
