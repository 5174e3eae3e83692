#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::json {

// A parsed JSON document. Objects keep their members in document order. Integers are kept
// exactly (64-bit signed, or unsigned above the signed range); other numbers as doubles.
class Value {
 public:
  enum class Type : uint8_t { Null, Bool, Int, UInt, Double, String, Array, Object };
  using Array = std::vector<Value>;
  using Member = std::pair<std::string, Value>;
  using Object = std::vector<Member>;

  Value() = default;
  Value(std::nullptr_t) {}                        // NOLINT
  Value(bool b) : v_(b) {}                        // NOLINT
  Value(int i) : v_(static_cast<int64_t>(i)) {}   // NOLINT
  Value(int64_t i) : v_(i) {}                     // NOLINT
  Value(uint64_t u);                              // NOLINT
  Value(double d) : v_(d) {}                      // NOLINT
  Value(std::string s) : v_(std::move(s)) {}      // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}  // NOLINT
  Value(const char* s) : v_(std::string(s)) {}    // NOLINT
  Value(Array a) : v_(std::move(a)) {}            // NOLINT
  Value(Object o) : v_(std::move(o)) {}           // NOLINT

  static Value MakeArray() { return Value(Array{}); }
  static Value MakeObject() { return Value(Object{}); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsNumber() const { return type() == Type::Int || type() == Type::UInt || type() == Type::Double; }
  bool IsInteger() const { return type() == Type::Int || type() == Type::UInt; }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }

  // Typed reads; the caller checks the type first (a wrong type answers a zero value).
  bool AsBool() const;
  int64_t AsInt() const;
  uint64_t AsUInt() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;
  Object& AsObject();

  // Object members: exact key, or key compared without regard to ASCII letter case.
  const Value* Find(std::string_view key) const;
  const Value* FindIgnoreCase(std::string_view key) const;
  // Sets (replacing an existing member with that exact key) and answers the member's value.
  Value& Set(std::string key, Value v);
  Value& operator[](std::string_view key);
  void PushBack(Value v);
  size_t size() const;

  // Byte offset of the value in the text it was parsed from.
  size_t offset() const { return offset_; }
  void SetOffset(size_t o) { offset_ = o; }

  static const char* TypeName(Type t);
  bool operator==(const Value& o) const;

 private:
  std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string, Array, Object> v_;
  size_t offset_ = 0;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::json
