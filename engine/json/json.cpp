/*
 * Turns text into a value tree and a tree back into text, and holds the helpers that the record
 * templates call for escaping, numbers, indents and errors. Parsing runs a cursor over the text;
 * writing appends to one string, recursing once per nesting level. The tree writer shares its
 * comma flag and depth with the record writer, so a tree can sit inside a record.
 */
#include "engine/json/json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/json/cursor.h"

namespace engine::json {

Status Parse(std::string_view text, Value& out) {
  detail::Cursor p(text);
  // Builds into a local value, so a failed parse leaves out as it was.
  Value v;
  Status s = p.Run(v);
  if (s.ok()) out = std::move(v);
  return s;
}

void AppendEscaped(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    // As a signed char, a byte of 0x80 or more would be negative and pass the control test below;
    // unsigned, UTF-8 text goes through unchanged.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

namespace {
// Numbers in this range print in plain notation ("0.0005", "63871234567.25"), others with an
// exponent; either way as the shortest text that reads back as the same value.
bool PlainRange(double a) {
  return a == 0.0 || (a >= 1e-5 && a < 1e16);
}

// Keeping the field's own type matters: 0.1f prints as 0.1, while widened to double it would print
// as 0.10000000149011612.
template <class T>
void AppendNumber(std::string& out, T v) {
  // JSON has no form for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[400];
  auto r = std::to_chars(
      buf, buf + sizeof buf, v,
      PlainRange(std::fabs(v)) ? std::chars_format::fixed : std::chars_format::general);
  out.append(buf, r.ptr);
}
}  // namespace

void AppendDouble(std::string& out, double d) {
  AppendNumber(out, d);
}
void AppendFloat(std::string& out, float f) {
  AppendNumber(out, f);
}

void AppendIndent(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<size_t>(depth) * 4, ' ');
}

void Writer::WriteRaw(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      out_ += "null";
      break;
    case Value::Type::Bool:
      out_ += v.AsBool() ? "true" : "false";
      break;
    case Value::Type::Int:
      WriteValue(v.AsInt());
      break;
    case Value::Type::UInt:
      WriteValue(v.AsUInt());
      break;
    case Value::Type::Double:
      AppendDouble(out_, v.AsDouble());
      break;
    case Value::Type::String:
      AppendEscaped(out_, v.AsString());
      break;
    case Value::Type::Array: {
      out_ += '[';
      ++depth_;
      // Elements have no keys, so this comma flag is local and first_ stays with the enclosing
      // object.
      bool first = true;
      for (const Value& e : v.AsArray()) {
        if (!first) out_ += ',';
        first = false;
        if (pretty_) AppendIndent(out_, depth_);
        WriteRaw(e);
      }
      --depth_;
      if (pretty_ && !v.AsArray().empty()) AppendIndent(out_, depth_);
      out_ += ']';
      break;
    }
    case Value::Type::Object: {
      out_ += '{';
      // In {"a":{},"b":1} the empty inner object leaves first_ true; putting the old value back
      // keeps the comma before "b".
      bool saveFirst = first_;
      first_ = true;
      ++depth_;
      for (const auto& [k, e] : v.AsObject()) {
        if (!first_) out_ += ',';
        first_ = false;
        if (pretty_) AppendIndent(out_, depth_);
        AppendEscaped(out_, k);
        out_ += pretty_ ? ": " : ":";
        WriteRaw(e);
      }
      --depth_;
      if (pretty_ && !v.AsObject().empty()) AppendIndent(out_, depth_);
      first_ = saveFirst;
      out_ += '}';
      break;
    }
  }
}

std::string Write(const Value& v, bool pretty) {
  std::string out;
  Writer w(out, pretty);
  w.WriteValue(v);
  return out;
}

// path_ still names the field being read here, and the failed status makes later reads return at
// once.
void Reader::Mismatch(const Value& v, const char* expected) {
  status_ =
      Status::Fail(std::string("expected ") + expected + ", found " + Value::TypeName(v.type()),
                   v.offset(), path_);
}

void Reader::OutOfRange(const Value& v) {
  status_ = Status::Fail("number out of range for this field", v.offset(), path_);
}

}  // namespace engine::json
