#pragma once

#include <cstddef>
#include <string>

namespace engine::json {

// The outcome of reading a document: ok, or an error with where it happened. `path` names the
// field for errors about a value's type ("listOwnUnit[0].cardCount").
class Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  static Status Fail(std::string message, size_t offset, std::string path = {});

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }
  size_t offset() const { return offset_; }
  int line() const { return line_; }
  int column() const { return column_; }
  // Fills line and column from the offset in the given text.
  void Locate(std::string_view text);
  // "line 3, column 14: expected ',' or '}'" (and the field path when there is one).
  std::string ToString() const;

 private:
  bool ok_ = true;
  std::string message_;
  std::string path_;
  size_t offset_ = 0;
  int line_ = 0;
  int column_ = 0;
};

}  // namespace engine::json
