#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A text field that can also be unset: records write an unset one as JSON null. It reads as
// the empty text wherever a std::string is expected.
class NullableString {
 public:
  NullableString() = default;
  NullableString(std::string s) : s_(std::move(s)), null_(false) {}  // NOLINT
  NullableString(const char* s) : s_(s ? s : ""), null_(s == nullptr) {}  // NOLINT
  NullableString(std::string_view s) : s_(s), null_(false) {}  // NOLINT
  NullableString(std::nullptr_t) {}  // NOLINT

  bool IsNull() const { return null_; }
  bool empty() const { return s_.empty(); }
  const std::string& str() const { return s_; }
  const char* c_str() const { return s_.c_str(); }
  operator const std::string&() const { return s_; }  // NOLINT
  operator std::string_view() const { return s_; }     // NOLINT
  void SetNull() {
    s_.clear();
    null_ = true;
  }

  friend bool operator==(const NullableString& a, const NullableString& b) {
    return a.null_ == b.null_ && a.s_ == b.s_;
  }
  friend bool operator==(const NullableString& a, std::string_view b) {
    return !a.null_ && a.s_ == b;
  }
  friend bool operator==(const NullableString& a, const char* b) {
    return !a.null_ && a.s_ == b;
  }

 private:
  std::string s_;
  bool null_ = true;
};

}  // namespace engine
