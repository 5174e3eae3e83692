#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/status.h"
#include "engine/json/value.h"

namespace engine::json::detail {

// Walks JSON text: the parser's pieces, for reading a document into a tree (Parse) or straight
// into records (ReadJson). The first error is kept with its offset, line and column.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : s_(text) {}

  Status Run(Value& out);
  Status Fail(std::string msg);
  bool Error(std::string msg);
  void SkipSpace();
  bool ParseValue(Value& out, int depth);
  static std::string Printable(char c);
  bool Literal(const char* word);
  bool ParseObject(Value& out, int depth);
  bool ParseArray(Value& out, int depth);
  static void AppendUtf8(std::string& out, uint32_t cp);
  bool Hex4(uint32_t& v);
  // Length of a valid UTF-8 sequence starting at pos_, or 0.
  size_t Utf8Length() const;
  bool ParseString(std::string& out);
  bool ParseNumber(Value& out);
  // Reads the next value without keeping it (checking it all the same); its strings go into a
  // buffer reused from one to the next.
  bool SkipValue(int depth);

  // Skips space, then takes c if it comes next.
  bool Consume(char c) {
    SkipSpace();
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  size_t pos() const { return pos_; }
  void SkipTo(size_t pos) { pos_ = pos; }
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  std::string_view text() const { return s_; }
  const Status& error() const { return error_; }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  Status error_;
  std::string scratch_;
};

}  // namespace engine::json::detail
