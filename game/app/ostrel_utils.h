#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Ostrel {

// General helpers shared by the whole game: version number, random picks, number texts,
// angles and curves.
class Utils {
 public:
  static constexpr int charA = 97;  // 'a'
  static const char* const units[5];  // "", "K", "M", "B", "T"

  // The app version text ("1.2.3") as a number: a × 1000 + b × 100 + c, where c is read from its
  // first two characters; 0 unless the text has exactly three parts.
  static int GetVersionAsNumber();
  static int GetVersionAsNumber(std::string_view version);

  // An item at a random index; none (drawing no random number) from an empty list.
  template <class T>
  static std::optional<T> RandomPick(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i) {
      int j = engine::Random::Range(i, n);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
  // True when a random float in [0, 1] is below the rate.
  static bool CheckProbability(float rate) { return engine::Random::value() < rate; }
  // The whole number nearest to value × 10^digits, divided by 10^digits.
  static float RoundFloat(float value, int digits);
  // "0" below 1; otherwise cut to two decimals with a magnitude suffix ("1.23K", "2.5aa").
  static std::string FormatNumber(double value);
  static engine::Vector3 GetVelocity(float angleDeg, float power);
  // (distance × cos angle, distance × sin angle, 0); the position does not enter the result.
  static engine::Vector3 CalcPosition(engine::Vector3 position, float angleDeg, float distance);
  static engine::Vector3 BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1);
  static engine::Vector3 BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1,
                                     engine::Vector3 p2);
  // The colour an HTML colour text describes, starting from white.
  static engine::Color ColorFromHTMLString(std::string_view html);

  // The description of an enumeration member, or its name: enumerations that have either
  // provide `const char* EnumDescription(E)` or `const char* EnumName(E)` next to them;
  // otherwise the number.
  template <class E>
  static std::string GetEnumDescription(E value) {
    static_assert(std::is_enum_v<E>);
    if constexpr (requires { EnumDescription(value); }) {
      return EnumDescription(value);
    } else if constexpr (requires { EnumName(value); }) {
      return EnumName(value);
    } else {
      return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    }
  }
};

}  // namespace Ostrel
