#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/cursor.h"
#include "engine/json/record.h"

namespace engine::json {

// A value kept as the text it was written in (checked), to be read later, such as a part of a
// document whose record type only a sibling key tells. Empty when the key is missing.
struct RawJson {
  std::string_view text;
  bool IsNull() const { return text.empty() || text == "null"; }
};

// Fills records straight from the text, without building a tree first: beyond the records
// themselves it holds one key and one number at a time, whatever the text holds. The rules are
// FromJson's (keys without regard to letter case, an exact key winning; unknown keys skipped,
// yet checked; missing and null keys keep the defaults; wrong types refused with the field's
// path), except that a type error may be reported before a syntax error that follows it.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : c_(text) {}

  template <class T>
  Status Document(T& out) {
    c_.SkipSpace();
    if (c_.Peek() == '\0') return c_.Fail("the document is empty");
    ReadValue(out, 0);
    if (status_.ok()) {
      c_.SkipSpace();
      if (c_.pos() < c_.text().size())
        return c_.Fail("unexpected text after the end of the document");
    }
    return status_;
  }

  template <class T>
  void ReadValue(T& out, int depth) {
    using U = std::remove_cv_t<T>;
    if (!status_.ok()) return;
    if (depth > kMaxDepth) return Syntax(c_.Error("the document nests too deeply"));
    c_.SkipSpace();
    const size_t at = c_.pos();
    const char p = c_.Peek();
    if (p == '\0') return Syntax(c_.Error("unexpected end of the document"));
    if constexpr (std::is_same_v<U, RawJson>) {
      if (!c_.SkipValue(depth)) return Syntax(false);
      out.text = c_.text().substr(at, c_.pos() - at);
      return;
    } else if constexpr (std::is_same_v<U, Value>) {
      Value v;
      if (!c_.ParseValue(v, depth)) return Syntax(false);
      out = std::move(v);
      return;
    } else {
      if (p == 'n') {
        if (!c_.Literal("null")) return Syntax(false);
        if constexpr (std::is_same_v<U, NullableString>)
          out.SetNull();
        else if constexpr (detail::IsOptional<U>::value)
          out.reset();
        return;  // null leaves the default
      }
      if constexpr (std::is_same_v<U, NullableString>) {
        std::string s;
        if (p != '"') return Mismatch(at, "a string");
        if (!c_.ParseString(s)) return Syntax(false);
        out = std::move(s);
      } else if constexpr (detail::IsOptional<U>::value) {
        typename U::value_type inner{};
        ReadValue(inner, depth);
        if (status_.ok()) out = std::move(inner);
      } else if constexpr (std::is_same_v<U, bool>) {
        if (p == 't' || p == 'f') {
          if (!c_.Literal(p == 't' ? "true" : "false")) return Syntax(false);
          out = p == 't';
        } else {
          Mismatch(at, "true or false");
        }
      } else if constexpr (std::is_enum_v<U>) {
        std::underlying_type_t<U> raw{};
        ReadValue(raw, depth);
        if (status_.ok()) out = static_cast<U>(raw);
      } else if constexpr (std::is_arithmetic_v<U>) {
        constexpr bool whole = std::is_integral_v<U>;
        if (p != '-' && (p < '0' || p > '9'))
          return Mismatch(at, whole ? "a whole number" : "a number");
        Value v;
        if (!c_.ParseNumber(v)) return Syntax(false);
        detail::NumberFit fit = whole ? detail::ToInteger(v, out) : detail::ToFloating(v, out);
        if (fit == detail::NumberFit::NotWhole) return Mismatch(at, "a whole number");
        if (fit == detail::NumberFit::OutOfRange)
          return Fail("number out of range for this field", at);
      } else if constexpr (std::is_same_v<U, std::string>) {
        if (p != '"') return Mismatch(at, "a string");
        std::string s;
        if (!c_.ParseString(s)) return Syntax(false);
        out = std::move(s);
      } else if constexpr (detail::IsVector<U>::value) {
        if (p != '[') return Mismatch(at, "an array");
        U list;
        c_.Consume('[');
        if (!c_.Consume(']')) {
          for (size_t i = 0;; ++i) {
            size_t mark = path_.size();
            path_ += '[';
            path_ += std::to_string(i);
            path_ += ']';
            list.emplace_back();
            ReadValue(list.back(), depth + 1);
            path_.resize(mark);
            if (!status_.ok()) return;
            if (c_.Consume(',')) continue;
            if (c_.Consume(']')) break;
            return Syntax(c_.Error(c_.Peek() == '\0'
                                       ? "unexpected end of the document inside an array"
                                       : "expected ',' or ']'"));
          }
        }
        out = std::move(list);
      } else if constexpr (detail::IsStringMap<U>::value) {
        if (p != '{') return Mismatch(at, "an object");
        U map;
        Members([&](const std::string& key) {
          size_t mark = path_.size();
          if (!path_.empty()) path_ += '.';
          path_ += key;
          ReadValue(map[key], depth + 1);
          path_.resize(mark);
        });
        if (status_.ok()) out = std::move(map);
      } else if constexpr (Record<U>) {
        if (p != '{') return Mismatch(at, "an object");
        ReadRecord(out, depth);
      } else {
        static_assert(sizeof(U) == 0, "this type cannot be read from JSON");
      }
    }
  }

 private:
  // How a record's field was last filled: not yet, from a key matching without regard to
  // letter case, or from the exact key (which a later key never replaces).
  enum class Filled : unsigned char { No, Folded, Exact };

  // Picks the field a key names and reads the value into it.
  struct Picker {
    TextReader& r;
    const std::string& key;
    std::vector<Filled>& filled;
    int depth;
    size_t index = 0;
    bool taken = false;

    template <class T>
    void operator()(std::string_view name, T& field) {
      if (taken) return;
      size_t i = index++;
      bool exact = name == key;
      if (!exact && !EqualsIgnoreCase(name, key)) return;
      taken = true;
      if (filled[i] == Filled::Exact || (filled[i] == Filled::Folded && !exact)) {
        if (!r.c_.SkipValue(depth + 1)) r.Syntax(false);
        return;
      }
      if (filled[i] != Filled::No) field = T{};
      filled[i] = exact ? Filled::Exact : Filled::Folded;
      size_t mark = r.path_.size();
      if (!r.path_.empty()) r.path_ += '.';
      r.path_.append(name);
      r.ReadValue(field, depth + 1);
      r.path_.resize(mark);
    }
  };

  struct FieldCounter {
    size_t n = 0;
    template <class T>
    void operator()(std::string_view, T&) {
      ++n;
    }
  };

  template <class R>
  void ReadRecord(R& out, int depth) {
    FieldCounter count;
    out.Fields(count);
    std::vector<Filled> filled(count.n, Filled::No);
    Members([&](const std::string& key) {
      Picker pick{*this, key, filled, depth};
      out.Fields(pick);
      if (!pick.taken && !c_.SkipValue(depth + 1)) Syntax(false);
    });
  }

  // Walks the members of the object that starts here, calling member(key) with the cursor
  // before each value; member must read or skip that value.
  template <class Member>
  void Members(Member&& member) {
    c_.Consume('{');
    if (c_.Consume('}')) return;
    std::string key;
    for (;;) {
      c_.SkipSpace();
      if (c_.Peek() != '"') return Syntax(c_.Error("expected a quoted key"));
      key.clear();
      if (!c_.ParseString(key)) return Syntax(false);
      if (!c_.Consume(':')) return Syntax(c_.Error("expected ':' after the key"));
      member(key);
      if (!status_.ok()) return;
      if (c_.Consume(',')) continue;
      if (c_.Consume('}')) return;
      return Syntax(c_.Error(c_.Peek() == '\0' ? "unexpected end of the document inside an object"
                                               : "expected ',' or '}'"));
    }
  }

  // The cursor's error (already located) becomes the reader's.
  void Syntax(bool) {
    if (status_.ok()) status_ = c_.error();
  }
  void Fail(const char* message, size_t at) {
    status_ = Status::Fail(message, at, path_);
    status_.Locate(c_.text());
  }
  void Mismatch(size_t at, const char* expected) {
    status_ = Status::Fail(std::string("expected ") + expected + ", found " + Found(at), at, path_);
    status_.Locate(c_.text());
  }
  // What the value at `at` is, in the words of Value::TypeName.
  std::string Found(size_t at) const {
    char p = c_.text()[at];
    switch (p) {
      case '"':
        return Value::TypeName(Value::Type::String);
      case '{':
        return Value::TypeName(Value::Type::Object);
      case '[':
        return Value::TypeName(Value::Type::Array);
      case 't':
      case 'f':
        return Value::TypeName(Value::Type::Bool);
      case 'n':
        return Value::TypeName(Value::Type::Null);
      default:
        break;
    }
    detail::Cursor number(c_.text());
    number.SkipTo(at);
    Value v;
    return number.ParseNumber(v) ? Value::TypeName(v.type()) : "an invalid value";
  }

  detail::Cursor c_;
  std::string path_;
  Status status_;
};

// Reads a whole document straight into a record (see TextReader).
template <class T>
Status ReadJson(std::string_view text, T& record) {
  TextReader r(text);
  return r.Document(record);
}

}  // namespace engine::json
