#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
uint64_t ObscureKey();  // a fresh random key for each holder
}

// Holds a value in scrambled form in memory so a memory scanner cannot find it by its number.
// Behaves as a plain value: converts to T, assigns, adds and compares.
template <class T>
class Obscured {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);

 public:
  Obscured() : Obscured(T{}) {}
  Obscured(T v) : key_(detail::ObscureKey()) { Set(v); }  // NOLINT: reads like the plain value
  Obscured(const Obscured& o) : Obscured(o.Get()) {}
  Obscured& operator=(const Obscured& o) {
    Set(o.Get());
    return *this;
  }
  Obscured& operator=(T v) {
    Set(v);
    return *this;
  }

  T Get() const {
    uint64_t bits = hidden_ ^ key_;
    T v;
    std::memcpy(&v, &bits, sizeof(T));
    return v;
  }
  void Set(T v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof(T));
    hidden_ = bits ^ key_;
  }
  operator T() const { return Get(); }  // NOLINT

  template <class U>
  Obscured& operator+=(U d) {
    Set(static_cast<T>(Get() + d));
    return *this;
  }
  template <class U>
  Obscured& operator-=(U d) {
    Set(static_cast<T>(Get() - d));
    return *this;
  }
  Obscured& operator++() { return *this += 1; }
  Obscured& operator--() { return *this -= 1; }
  T operator++(int) {
    T old = Get();
    *this += 1;
    return old;
  }
  T operator--(int) {
    T old = Get();
    *this -= 1;
    return old;
  }

 private:
  uint64_t hidden_ = 0;
  uint64_t key_;
};

// The same for texts (the address settings).
class ObscuredString {
 public:
  ObscuredString() : key_(detail::ObscureKey()) {}
  ObscuredString(const std::string& s) : key_(detail::ObscureKey()) { Set(s); }  // NOLINT
  ObscuredString(const char* s) : ObscuredString(std::string(s)) {}              // NOLINT
  ObscuredString(const ObscuredString& o) : ObscuredString(o.Get()) {}
  ObscuredString& operator=(const ObscuredString& o) {
    Set(o.Get());
    return *this;
  }
  ObscuredString& operator=(const std::string& s) {
    Set(s);
    return *this;
  }
  std::string Get() const;
  void Set(const std::string& s);
  operator std::string() const { return Get(); }  // NOLINT
  bool operator==(const std::string& s) const { return Get() == s; }

 private:
  std::string hidden_;
  uint64_t key_;
};

}  // namespace engine
