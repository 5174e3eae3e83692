/*
 * Maps C++ types to JSON at compile time, in both directions. A record's Fields method hands its
 * fields to a Writer or Reader, whose call operator deals with the key and passes the value to
 * WriteValue or ReadValue; these choose a branch by static type and recurse into containers and
 * nested records. The writer carries its comma flag and depth through the recursion. The reader
 * carries the current object, the path and the first error, after which it reads nothing more.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/nullable_string.h"
#include "engine/json/status.h"
#include "engine/json/value.h"

namespace engine::json {

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// Used only to ask whether a type has a Fields template.
struct FieldProbe {
  template <class T>
  void operator()(std::string_view, T&) {}
};
}  // namespace detail

// Fields is called on a non-const object, so it need not be a const method.
template <class T>
concept Record = requires(T& t, detail::FieldProbe& p) { t.Fields(p); };

void AppendEscaped(std::string& out, std::string_view s);
void AppendDouble(std::string& out, double d);
void AppendFloat(std::string& out, float f);
void AppendIndent(std::string& out, int depth);

// Writes records straight into a string.
class Writer {
 public:
  // Keeps a reference and appends to it, so the string must outlive the writer.
  Writer(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  template <class T>
  void operator()(std::string_view key, const T& value) {
    // The comma goes before a member, not after, as the writer can't know whether another field
    // follows.
    if (!first_) out_ += ',';
    first_ = false;
    if (pretty_) AppendIndent(out_, depth_);
    AppendEscaped(out_, key);
    out_ += pretty_ ? ": " : ":";
    WriteValue(value);
  }

  template <class T>
  void WriteValue(const T& v) {
    using U = std::remove_cv_t<T>;
    // bool is an integral type too, so it has to be tested before the integer branch.
    if constexpr (std::is_same_v<U, bool>) {
      out_ += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<U>) {
      WriteValue(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_integral_v<U>) {
      // The longest 64-bit number, -9223372036854775808, has 20 characters.
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v);
      out_.append(buf, r.ptr);
    } else if constexpr (std::is_same_v<U, float>) {
      AppendFloat(out_, v);
    } else if constexpr (std::is_same_v<U, double>) {
      AppendDouble(out_, v);
    } else if constexpr (std::is_same_v<U, std::string>) {
      AppendEscaped(out_, v);
    } else if constexpr (std::is_same_v<U, NullableString>) {
      if (v.IsNull())
        out_ += "null";
      else
        AppendEscaped(out_, v.str());
    } else if constexpr (std::is_same_v<U, Value>) {
      WriteRaw(v);
    } else if constexpr (detail::IsOptional<U>::value) {
      if (v)
        WriteValue(*v);
      else
        out_ += "null";
    } else if constexpr (detail::IsVector<U>::value) {
      out_ += '[';
      bool first = true;
      ++depth_;
      for (const auto& e : v) {
        if (!first) out_ += ',';
        first = false;
        if (pretty_) AppendIndent(out_, depth_);
        WriteValue(e);
      }
      --depth_;
      if (pretty_ && !v.empty()) AppendIndent(out_, depth_);
      out_ += ']';
    } else if constexpr (detail::IsStringMap<U>::value) {
      out_ += '{';
      bool saveFirst = first_;
      first_ = true;
      ++depth_;
      for (const auto& [k, e] : v) (*this)(k, e);
      --depth_;
      if (pretty_ && !v.empty()) AppendIndent(out_, depth_);
      first_ = saveFirst;
      out_ += '}';
    } else if constexpr (Record<U>) {
      out_ += '{';
      bool saveFirst = first_;
      first_ = true;
      ++depth_;
      // Fields may be non-const, hence the cast; the call operator takes each field by const
      // reference, so the writer itself changes none.
      const_cast<U&>(v).Fields(*this);
      --depth_;
      // first_ is still true when no field was written, which keeps an empty record as {}.
      if (pretty_ && !first_) AppendIndent(out_, depth_);
      first_ = saveFirst;
      out_ += '}';
    } else {
      static_assert(sizeof(U) == 0, "this type cannot be written as JSON");
    }
  }

 private:
  void WriteRaw(const Value& v);
  std::string& out_;
  bool pretty_;
  bool first_ = true;
  int depth_ = 0;
};

namespace detail {

// NotWhole turns into a wrong-type error and OutOfRange into a range error.
enum class NumberFit { Ok, NotWhole, OutOfRange };

// A number read as an integer field.
template <class I>
NumberFit ToInteger(const Value& v, I& out) {
  using L = std::numeric_limits<I>;
  if (v.type() == Value::Type::Int) {
    int64_t x = v.AsInt();
    if constexpr (std::is_signed_v<I>) {
      if (x < static_cast<int64_t>(L::min()) || x > static_cast<int64_t>(L::max()))
        return NumberFit::OutOfRange;
    } else {
      // The sign is tested first because -1 cast to uint64_t becomes 18446744073709551615, which a
      // uint64_t field would accept.
      if (x < 0 || static_cast<uint64_t>(x) > static_cast<uint64_t>(L::max()))
        return NumberFit::OutOfRange;
    }
    out = static_cast<I>(x);
  } else if (v.type() == Value::Type::UInt) {
    // Value stores an unsigned number as UInt only above the int64_t range, so just 64-bit
    // unsigned fields can take it.
    uint64_t x = v.AsUInt();
    if (x > static_cast<uint64_t>(L::max())) return NumberFit::OutOfRange;
    out = static_cast<I>(x);
  } else if (v.type() == Value::Type::Double) {
    double d = v.AsDouble();
    // Whole numbers written with a fraction or exponent ("5.0", "1e3") are accepted while a
    // double holds them exactly. Beyond 2^53 the number that was written is not known (a
    // whole number past the 64-bit range arrives here rounded to 2^63), so it is refused
    // rather than stored as its neighbour.
    constexpr double kExact = 9007199254740992.0;
    // Negated so that NaN is refused too, and done first so that the cast to int64_t below is
    // defined.
    if (!(d >= -kExact && d <= kExact)) return NumberFit::OutOfRange;
    // 5.5 is cut to 5 and no longer matches, while 1e3 stays 1000.
    if (d != static_cast<double>(static_cast<int64_t>(d))) return NumberFit::NotWhole;
    if (d < static_cast<double>(L::min()) || d > static_cast<double>(L::max()))
      return NumberFit::OutOfRange;
    out = static_cast<I>(d);
  } else {
    return NumberFit::NotWhole;
  }
  return NumberFit::Ok;
}

// A number read as a floating-point field: beyond the type's range is out of range.
template <class F>
NumberFit ToFloating(const Value& v, F& out) {
  // AsDouble gives 0 for a non-number, so the caller must check the type first. A float field
  // refuses 1e39 but takes 0.1 rounded to the nearest float.
  double d = v.AsDouble();
  if (d > static_cast<double>(std::numeric_limits<F>::max()) ||
      d < -static_cast<double>(std::numeric_limits<F>::max()))
    return NumberFit::OutOfRange;
  out = static_cast<F>(d);
  return NumberFit::Ok;
}

}  // namespace detail

// Fills records from a parsed document.
class Reader {
 public:
  const Status& status() const { return status_; }

  template <class T>
  void operator()(std::string_view key, T& field) {
    if (!status_.ok() || !object_) return;
    const Value* v = object_->FindIgnoreCase(key);
    if (!v) return;
    // The path grows for the time of one read and is cut back after, as in units, units[0],
    // units[0].count; an error has copied it by then.
    size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_.append(key);
    ReadValue(*v, field);
    path_.resize(mark);
  }

  template <class T>
  void ReadValue(const Value& v, T& out) {
    using U = std::remove_cv_t<T>;
    if (!status_.ok()) return;
    // Nullable strings and optionals come before the shared null test because null has a meaning
    // for them: unset.
    if constexpr (std::is_same_v<U, NullableString>) {
      if (v.IsNull())
        out.SetNull();
      else if (v.IsString())
        out = v.AsString();
      else
        Mismatch(v, "a string");
    } else if constexpr (detail::IsOptional<U>::value) {
      if (v.IsNull()) {
        out.reset();
      } else {
        // Read aside, so a failure leaves the old content in place.
        typename U::value_type inner{};
        ReadValue(v, inner);
        if (status_.ok()) out = std::move(inner);
      }
    } else {
      if (v.IsNull()) return;  // null leaves the default
      if constexpr (std::is_same_v<U, bool>) {
        if (v.IsBool())
          out = v.AsBool();
        else
          Mismatch(v, "true or false");
      } else if constexpr (std::is_enum_v<U>) {
        // Any number that fits the underlying type is accepted, whether or not an enumerator has
        // it.
        std::underlying_type_t<U> raw{};
        ReadValue(v, raw);
        if (status_.ok()) out = static_cast<U>(raw);
      } else if constexpr (std::is_integral_v<U>) {
        ReadInteger(v, out);
      } else if constexpr (std::is_floating_point_v<U>) {
        if (!v.IsNumber()) return Mismatch(v, "a number");
        if (detail::ToFloating(v, out) != detail::NumberFit::Ok) return OutOfRange(v);
      } else if constexpr (std::is_same_v<U, std::string>) {
        if (v.IsString())
          out = v.AsString();
        else
          Mismatch(v, "a string");
      } else if constexpr (std::is_same_v<U, Value>) {
        out = v;
      } else if constexpr (detail::IsVector<U>::value) {
        if (!v.IsArray()) return Mismatch(v, "an array");
        // The new list replaces the old one only when all elements are read. A null element keeps
        // its fresh default, so [null,5] gives 0 and 5 for int.
        U list;
        list.reserve(v.AsArray().size());
        size_t i = 0;
        for (const Value& e : v.AsArray()) {
          size_t mark = path_.size();
          path_ += '[';
          path_ += std::to_string(i++);
          path_ += ']';
          list.emplace_back();
          ReadValue(e, list.back());
          path_.resize(mark);
          if (!status_.ok()) return;
        }
        out = std::move(list);
      } else if constexpr (detail::IsStringMap<U>::value) {
        if (!v.IsObject()) return Mismatch(v, "an object");
        U map;
        for (const auto& [k, e] : v.AsObject()) {
          size_t mark = path_.size();
          if (!path_.empty()) path_ += '.';
          path_ += k;
          // map[k] makes the entry first, so a null member is present with a default value.
          ReadValue(e, map[k]);
          path_.resize(mark);
          if (!status_.ok()) return;
        }
        out = std::move(map);
      } else if constexpr (Record<U>) {
        if (!v.IsObject()) return Mismatch(v, "an object");
        // Nested records move object_ to their own object; restoring it lets the outer record find
        // its remaining keys. Fields are filled in place, so those read before an error stay
        // changed.
        const Value* saved = object_;
        object_ = &v;
        out.Fields(*this);
        object_ = saved;
      } else {
        static_assert(sizeof(U) == 0, "this type cannot be read from JSON");
      }
    }
  }

 private:
  template <class I>
  void ReadInteger(const Value& v, I& out) {
    switch (detail::ToInteger(v, out)) {
      case detail::NumberFit::Ok:
        break;
      case detail::NumberFit::NotWhole:
        return Mismatch(v, "a whole number");
      case detail::NumberFit::OutOfRange:
        return OutOfRange(v);
    }
  }
  void Mismatch(const Value& v, const char* expected);
  void OutOfRange(const Value& v);

  // Null outside a record, which makes the call operator do nothing.
  const Value* object_ = nullptr;
  std::string path_;
  Status status_;
};

}  // namespace engine::json
