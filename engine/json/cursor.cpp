/*
 * Turns JSON text into a tree of Value by recursive descent, one method per kind of value, with
 * nothing tokenized beforehand. The methods share pos_, the index of the next unread byte in s_:
 * each takes over where the last one stopped, and a value that parses leaves pos_ just past its
 * end. A failure is stored in error_ and passed up as false, and since callers return at once, the
 * first error found is the one that Run hands back. SkipValue walks the same grammar without
 * building the tree.
 */
#include "engine/json/cursor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/json/json.h"

namespace engine::json::detail {

// The document is exactly one value with optional white space around it. Anything after it is an
// error, so "1 2" fails at the 2.
Status Cursor::Run(Value& out) {
  SkipSpace();
  if (pos_ >= s_.size()) return Fail("the document is empty");
  if (!ParseValue(out, 0)) return error_;
  SkipSpace();
  if (pos_ < s_.size()) return Fail("unexpected text after the end of the document");
  return Status::Ok();
}

// The error is placed at the current pos_, so a caller that wants to point at an earlier byte has
// to move pos_ back before it fails.
Status Cursor::Fail(std::string msg) {
  Status s = Status::Fail(std::move(msg), pos_);
  s.Locate(s_);
  return s;
}

// Returns false in every case, so that a parse method can record the failure and leave with a
// single return statement.
bool Cursor::Error(std::string msg) {
  error_ = Fail(std::move(msg));
  return false;
}

void Cursor::SkipSpace() {
  while (pos_ < s_.size()) {
    char c = s_[pos_];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
      ++pos_;
    else
      break;
  }
}

// The outermost value has depth 0 and each array or object adds one for what it holds. The limit
// bounds the recursion, and with it the stack that a document such as a long run of '[' can use
// up.
bool Cursor::ParseValue(Value& out, int depth) {
  if (depth > kMaxDepth) return Error("the document nests too deeply");
  SkipSpace();
  if (pos_ >= s_.size()) return Error("unexpected end of the document");
  // Taken after the white space, so the offset kept in the value is that of its own first
  // character.
  size_t start = pos_;
  char c = s_[pos_];
  bool ok;
  switch (c) {
    case '{':
      ok = ParseObject(out, depth);
      break;
    case '[':
      ok = ParseArray(out, depth);
      break;
    case '"': {
      std::string str;
      ok = ParseString(str);
      if (ok) out = Value(std::move(str));
      break;
    }
    case 't':
      // The comma expression makes the assignment count as true, so ok depends on Literal alone
      // and out is assigned only when the word matched.
      ok = Literal("true") && (out = Value(true), true);
      break;
    case 'f':
      ok = Literal("false") && (out = Value(false), true);
      break;
    case 'n':
      ok = Literal("null") && (out = Value(), true);
      break;
    default:
      if (c == '-' || (c >= '0' && c <= '9'))
        ok = ParseNumber(out);
      else
        ok = Error(std::string("unexpected character '") + Printable(c) + "'");
  }
  if (ok) out.SetOffset(start);
  return ok;
}

// A byte outside printable ASCII is shown as hex, 0xC3 as \xc3. Without the cast to unsigned, a
// negative char would be widened with its sign and print as ffffffc3.
std::string Cursor::Printable(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7f) return std::string(1, c);
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", u);
  return buf;
}

// compare stops at the end of the text, so a cut-off "tru" is a mismatch and not a read past the
// end. What follows the word is left to the caller: in "[truex]" the array then fails at the x.
bool Cursor::Literal(const char* word) {
  size_t n = std::strlen(word);
  if (s_.compare(pos_, n, word) != 0) return Error("invalid literal");
  pos_ += n;
  return true;
}

bool Cursor::ParseObject(Value& out, int depth) {
  ++pos_;  // {
  Value::Object obj;
  SkipSpace();
  if (pos_ < s_.size() && s_[pos_] == '}') {
    ++pos_;
    out = Value(std::move(obj));
    return true;
  }
  // The empty object was dealt with above, so a key is required on each round; this is what
  // rejects the trailing comma in {"a":1,}.
  for (;;) {
    SkipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '"') return Error("expected a quoted key");
    std::string key;
    if (!ParseString(key)) return false;
    SkipSpace();
    if (pos_ >= s_.size() || s_[pos_] != ':') return Error("expected ':' after the key");
    ++pos_;
    Value v;
    if (!ParseValue(v, depth + 1)) return false;
    // Appended without a search for an equal key: members stay in document order and duplicates
    // are all kept.
    obj.emplace_back(std::move(key), std::move(v));
    SkipSpace();
    if (pos_ >= s_.size()) return Error("unexpected end of the document inside an object");
    if (s_[pos_] == ',') {
      ++pos_;
      continue;
    }
    if (s_[pos_] == '}') {
      ++pos_;
      break;
    }
    return Error("expected ',' or '}'");
  }
  out = Value(std::move(obj));
  return true;
}

bool Cursor::ParseArray(Value& out, int depth) {
  ++pos_;  // [
  Value::Array arr;
  SkipSpace();
  if (pos_ < s_.size() && s_[pos_] == ']') {
    ++pos_;
    out = Value(std::move(arr));
    return true;
  }
  // As with objects, a comma must be followed by another value: in "[1,]" ParseValue meets the ']'
  // and fails.
  for (;;) {
    Value v;
    if (!ParseValue(v, depth + 1)) return false;
    arr.push_back(std::move(v));
    SkipSpace();
    if (pos_ >= s_.size()) return Error("unexpected end of the document inside an array");
    if (s_[pos_] == ',') {
      ++pos_;
      continue;
    }
    if (s_[pos_] == ']') {
      ++pos_;
      break;
    }
    return Error("expected ',' or ']'");
  }
  out = Value(std::move(arr));
  return true;
}

// The lead byte tells the length and each further byte carries six bits. For example 0x20AC takes
// three bytes: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, which is E2 82 AC.
void Cursor::AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads four hex digits, the highest first, from just after the 'u'; 00e9 gives 0xE9.
bool Cursor::Hex4(uint32_t& v) {
  if (pos_ + 4 > s_.size()) return Error("truncated \\u escape");
  v = 0;
  for (int i = 0; i < 4; ++i) {
    char c = s_[pos_++];
    v <<= 4;
    if (c >= '0' && c <= '9')
      v |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      v |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v |= static_cast<uint32_t>(c - 'A' + 10);
    else
      return Error("invalid \\u escape");
  }
  return true;
}

// Length of a valid UTF-8 sequence starting at pos_, or 0.
size_t Cursor::Utf8Length() const {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s_[pos_ + i]); };
  unsigned char c = b(0);
  size_t left = s_.size() - pos_;
  // The bounds test comes first, so a sequence cut off by the end of the text is invalid and is
  // not read beyond it.
  auto cont = [&](size_t i) { return i < left && (b(i) & 0xC0) == 0x80; };
  // Lead bytes 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    // Below 0x90 the sequence would be overlong, a code point under 0x10000; in the next test,
    // 0x90 and above would pass 0x10FFFF, the last code point.
    if (c == 0xF0 && b(1) < 0x90) return 0;
    if (c == 0xF4 && b(1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

// Expects pos_ on the opening quote, which callers have checked. The decoded text is appended to
// out, so out must come in empty.
bool Cursor::ParseString(std::string& out) {
  ++pos_;  // opening quote
  for (;;) {
    if (pos_ >= s_.size()) return Error("unterminated string");
    // Unsigned, or bytes from 0x80 up could be negative and be taken for control characters below.
    unsigned char c = static_cast<unsigned char>(s_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return Error("control character inside a string");
    if (c == '\\') {
      ++pos_;
      if (pos_ >= s_.size()) return Error("unterminated string");
      char e = s_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // Code points above 0xFFFF are written as two escapes. D83D DE00 gives 0x10000 + (0x3D
          // << 10) + 0x200 = 0x1F600. With no second escape, lo stays 0 and fails the range test.
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (pos_ + 1 < s_.size() && s_[pos_] == '\\' && s_[pos_ + 1] == 'u') {
              pos_ += 2;
              if (!Hex4(lo)) return false;
            }
            if (lo >= 0xDC00 && lo <= 0xDFFF)
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            else
              cp = 0xFFFD;  // a lone surrogate becomes the replacement character
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          // Back onto the character after the backslash, so that the error points at it.
          --pos_;
          return Error("invalid escape in a string");
      }
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++pos_;
      continue;
    }
    size_t n = Utf8Length();
    if (n == 0) return Error("invalid UTF-8 in a string");
    out.append(s_.substr(pos_, n));
    pos_ += n;
  }
}

// The grammar is checked by hand first, because from_chars alone would accept forms that JSON
// forbids, such as 01. The text then becomes the first type that holds it: int64_t, uint64_t,
// double.
bool Cursor::ParseNumber(Value& out) {
  size_t start = pos_;
  bool neg = false;
  if (s_[pos_] == '-') {
    neg = true;
    ++pos_;
  }
  auto digit = [&] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
  if (!digit()) return Error("invalid number");
  if (s_[pos_] == '0') {
    ++pos_;
    if (digit()) {
      pos_ = start;
      return Error("numbers may not start with 0");
    }
  } else {
    while (digit()) ++pos_;
  }
  bool integral = true;
  if (pos_ < s_.size() && s_[pos_] == '.') {
    integral = false;
    ++pos_;
    if (!digit()) return Error("expected digits after '.'");
    while (digit()) ++pos_;
  }
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    integral = false;
    ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    if (!digit()) return Error("expected digits in the exponent");
    while (digit()) ++pos_;
  }
  const char* b = s_.data() + start;
  const char* e = s_.data() + pos_;
  if (integral) {
    int64_t i;
    auto r = std::from_chars(b, e, i);
    if (r.ec == std::errc() && r.ptr == e) {
      out = Value(i);
      return true;
    }
    // Reached when int64_t is too small: 9223372036854775808 still fits uint64_t, while
    // 18446744073709551616 goes on to double, as does a negative number below the int64_t range.
    if (!neg) {
      uint64_t u;
      auto ru = std::from_chars(b, e, u);
      if (ru.ec == std::errc() && ru.ptr == e) {
        out = Value(u);
        return true;
      }
    }
  }
  double d;
  auto r = std::from_chars(b, e, d);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves d unset when the result is out of range; the infinity gives the finite
    // test below a defined value to reject, as for 1e999.
    d = neg ? -HUGE_VAL : HUGE_VAL;
  } else if (r.ec != std::errc() || r.ptr != e) {
    pos_ = start;
    return Error("invalid number");
  }
  if (!std::isfinite(d)) {
    pos_ = start;
    return Error("number out of range");
  }
  out = Value(d);
  return true;
}

// Makes the same checks as ParseValue, so skipped text still has to be valid JSON.
bool Cursor::SkipValue(int depth) {
  if (depth > kMaxDepth) return Error("the document nests too deeply");
  SkipSpace();
  if (pos_ >= s_.size()) return Error("unexpected end of the document");
  char c = s_[pos_];
  if (c == '"') {
    // One buffer serves all skipped strings and keys at every depth. That works because its
    // content is never read, and it spares an allocation for each string.
    scratch_.clear();
    return ParseString(scratch_);
  }
  if (c != '{' && c != '[') {
    Value scalar;
    return ParseValue(scalar, depth);
  }
  // The closing bracket also tells objects from arrays in the loop below: only objects have a key
  // and a colon before the value.
  const char close = c == '{' ? '}' : ']';
  ++pos_;
  SkipSpace();
  if (pos_ < s_.size() && s_[pos_] == close) {
    ++pos_;
    return true;
  }
  for (;;) {
    if (close == '}') {
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '"') return Error("expected a quoted key");
      scratch_.clear();
      if (!ParseString(scratch_)) return false;
      SkipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Error("expected ':' after the key");
      ++pos_;
    }
    if (!SkipValue(depth + 1)) return false;
    SkipSpace();
    if (pos_ >= s_.size())
      return Error(close == '}' ? "unexpected end of the document inside an object"
                                : "unexpected end of the document inside an array");
    if (s_[pos_] == ',') {
      ++pos_;
      continue;
    }
    if (s_[pos_] == close) {
      ++pos_;
      return true;
    }
    return Error(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
  }
}

}  // namespace engine::json::detail
