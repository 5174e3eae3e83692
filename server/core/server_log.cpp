/*
 * Formats each event as one line and passes it to the sink, or to stderr without one. Write drops
 * messages below the level, then adds a UTC timestamp and the level name and escapes control
 * characters, all before taking the lock, so only the output is serialized. LogSafe is a stricter
 * escape that callers apply to outside text beforehand.
 */
#include "server/core/server_log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

namespace server {
namespace {

struct LogState {
  std::mutex mutex;
  ServerLog::Sink sink;
  // Atomic, so that Enabled can test it without taking the mutex.
  std::atomic<int> level{static_cast<int>(LogLevel::Info)};
};

// Built on first use, so logging also works while other source files' static objects are being
// initialized.
LogState& State() {
  static LogState s;
  return s;
}

std::string Timestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  // The remainder is the part within the second: 1234567 ms gives 567.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

void AppendHex(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  // The high four bits pick the first digit and the low four the second, so a line feed, 0x0A,
  // becomes \x0a.
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string LogSafe(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    // maxBytes limits the input, not the result: an escaped byte takes four characters. Text of
    // exactly maxBytes ends the loop before this test and gets no dots.
    if (i == maxBytes) {
      out += "...";
      break;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a literal \x0a in the text cannot be mistaken for an
    // escaped line break.
    if (c <= 0x20 || c >= 0x7F || c == '\\')
      AppendHex(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "DEBUG";
    case LogLevel::Info:
      return "INFO";
    case LogLevel::Warn:
      return "WARN";
    case LogLevel::Error:
      return "ERROR";
  }
  return "INFO";
}

void ServerLog::SetSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  State().sink = std::move(sink);
}

void ServerLog::SetLevel(LogLevel level) {
  State().level = static_cast<int>(level);
}

bool ServerLog::Enabled(LogLevel level) {
  return static_cast<int>(level) >= State().level;
}

void ServerLog::Write(LogLevel level, std::string_view message) {
  if (!Enabled(level)) return;
  std::string line = Timestamp();
  line += ' ';
  line += LogLevelName(level);
  line += ' ';
  for (char ch : message) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text intact, and so do backslashes, so
    // LogSafe's output is not escaped twice.
    if (c < 0x20 || c == 0x7F)
      AppendHex(line, c);
    else
      line += ch;
  }
  LogState& s = State();
  // The lock is held while the sink runs and is not recursive, so a sink must not log or call
  // SetSink.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, line);
  } else {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

}  // namespace server
