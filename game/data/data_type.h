#pragma once

#include <cstdint>

// What a save sends; a bit set, several may be combined. ESSENTIAL and All both mean the user,
// legion and time records.
enum class DataType : int32_t {
  ESSENTIAL = 0,
  User = 1,
  Card = 2,
  Time = 4,
  Quest = 16,
  Upgrade = 32,
  UnitCard = 64,
  All = 2147483647,
};

constexpr DataType operator|(DataType a, DataType b) {
  return static_cast<DataType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Whether `type` selects the `part` flag (ESSENTIAL counts as every flag).
constexpr bool Selects(DataType type, DataType part) {
  if (type == DataType::ESSENTIAL) return true;
  return (static_cast<int32_t>(type) & static_cast<int32_t>(part)) != 0;
}
