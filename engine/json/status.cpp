/*
 * Builds failed results and turns a byte offset into a line and column for printing, with Locate
 * run in between when the text is at hand.
 */
#include "engine/json/status.h"

#include <string_view>

namespace engine::json {

Status Status::Fail(std::string message, size_t offset, std::string path) {
  Status s;
  s.ok_ = false;
  s.message_ = std::move(message);
  s.offset_ = offset;
  s.path_ = std::move(path);
  return s;
}

void Status::Locate(std::string_view text) {
  line_ = 1;
  column_ = 1;
  size_t end = offset_ < text.size() ? offset_ : text.size();
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column_;  // count characters, not UTF-8 continuation bytes
    }
  }
}

std::string Status::ToString() const {
  if (ok_) return "ok";
  std::string s;
  if (line_ > 0) {
    s = "line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": ";
  } else {
    s = "offset " + std::to_string(offset_) + ": ";
  }
  if (!path_.empty()) s += path_ + ": ";
  s += message_;
  return s;
}

}  // namespace engine::json
