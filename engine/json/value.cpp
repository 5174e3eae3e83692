/*
 * Gives lenient access to a JSON value held in a variant: const accessors answer a wrong type with
 * zero, false or something empty, while the non-const ones first turn the value into an array or
 * object. Lookups scan an object's members in order through those accessors, so they work on any
 * value. Unsigned numbers are normalised when stored, and equality relies on that.
 */
#include "engine/json/value.h"

#include <limits>

namespace engine::json {

namespace {
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Object kEmptyObject;
// Folds ASCII letters only, so other UTF-8 bytes compare exactly and the locale has no effect.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// 5 becomes Int and 9223372036854775808 stays UInt, so one number doesn't end up under two types.
Value::Value(uint64_t u) {
  if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    v_ = static_cast<int64_t>(u);
  else
    v_ = u;
}

bool Value::AsBool() const { return IsBool() ? std::get<bool>(v_) : false; }

int64_t Value::AsInt() const {
  switch (type()) {
    case Type::Int: return std::get<int64_t>(v_);
    // A UInt above the int64_t range wraps to a negative number, so check the type before calling.
    case Type::UInt: return static_cast<int64_t>(std::get<uint64_t>(v_));
    case Type::Double: return static_cast<int64_t>(std::get<double>(v_));
    default: return 0;
  }
}

uint64_t Value::AsUInt() const {
  switch (type()) {
    case Type::Int: return static_cast<uint64_t>(std::get<int64_t>(v_));
    case Type::UInt: return std::get<uint64_t>(v_);
    case Type::Double: return static_cast<uint64_t>(std::get<double>(v_));
    default: return 0;
  }
}

double Value::AsDouble() const {
  switch (type()) {
    case Type::Int: return static_cast<double>(std::get<int64_t>(v_));
    case Type::UInt: return static_cast<double>(std::get<uint64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    default: return 0.0;
  }
}

const std::string& Value::AsString() const {
  return IsString() ? std::get<std::string>(v_) : kEmptyString;
}
const Value::Array& Value::AsArray() const {
  return IsArray() ? std::get<Array>(v_) : kEmptyArray;
}
Value::Array& Value::AsArray() {
  // Whatever else the value held is dropped.
  if (!IsArray()) v_ = Array{};
  return std::get<Array>(v_);
}
const Value::Object& Value::AsObject() const {
  return IsObject() ? std::get<Object>(v_) : kEmptyObject;
}
Value::Object& Value::AsObject() {
  if (!IsObject()) v_ = Object{};
  return std::get<Object>(v_);
}

const Value* Value::Find(std::string_view key) const {
  for (const auto& [k, v] : AsObject())
    if (k == key) return &v;
  return nullptr;
}

const Value* Value::FindIgnoreCase(std::string_view key) const {
  const Value* ci = nullptr;
  for (const auto& [k, v] : AsObject()) {
    if (k == key) return &v;  // an exact match wins over a case-folded one
    // The first folded match is kept while the scan goes on for an exact one: among ID, Id, id,
    // the key "id" finds the third and "iD" the first.
    if (!ci && EqualsIgnoreCase(k, key)) ci = &v;
  }
  return ci;
}

// An existing key keeps its place in the order; a new one goes to the end.
Value& Value::Set(std::string key, Value v) {
  Object& o = AsObject();
  for (auto& [k, existing] : o)
    if (k == key) {
      existing = std::move(v);
      return existing;
    }
  o.emplace_back(std::move(key), std::move(v));
  return o.back().second;
}

Value& Value::operator[](std::string_view key) {
  Object& o = AsObject();
  for (auto& [k, existing] : o)
    if (k == key) return existing;
  // A missing key is added with a default value, so even reading through this operator can change
  // the object.
  o.emplace_back(std::string(key), Value());
  return o.back().second;
}

void Value::PushBack(Value v) { AsArray().push_back(std::move(v)); }

size_t Value::size() const {
  if (IsArray()) return AsArray().size();
  if (IsObject()) return AsObject().size();
  return 0;
}

const char* Value::TypeName(Type t) {
  switch (t) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Int:
    case Type::UInt: return "an integer";
    case Type::Double: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Object: return "an object";
  }
  return "?";
}

bool Value::operator==(const Value& o) const {
  if (IsNumber() && o.IsNumber()) {
    if (IsInteger() && o.IsInteger()) {
      if (type() == o.type()) return type() == Type::Int ? AsInt() == o.AsInt() : AsUInt() == o.AsUInt();
      // Int and UInt cover separate ranges, so they cannot be equal.
      return false;
    }
    // At least one side is a Double here, so 5 equals 5.0.
    return AsDouble() == o.AsDouble();
  }
  return v_ == o.v_;
}

}  // namespace engine::json
