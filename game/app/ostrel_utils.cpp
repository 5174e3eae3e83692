/*
 * Implements stateless helpers that turn versions and large numbers into compact forms and compute
 * points and directions. The version overload without arguments feeds the app's own text to the
 * parsing one. CalcPosition reuses GetVelocity, and the three-point curve is built from the
 * two-point one.
 */
#include "game/app/ostrel_utils.h"

#include <cmath>
#include <cstdio>

#include "game/app/string_const.h"

namespace Ostrel {

const char* const Utils::units[5] = {"", "K", "M", "B", "T"};

int Utils::GetVersionAsNumber() { return GetVersionAsNumber(StringConst::APP_VERSION()); }

int Utils::GetVersionAsNumber(std::string_view version) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = version.find('.', start);
    // A trailing dot still yields an empty third part, which counts as 0: "1.2." gives 1200.
    parts.push_back(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) return 0;
  auto num = [](std::string_view s) {
    int v = 0;
    for (char c : s) {
      // One non-digit zeroes the whole part, not just the rest of it: "1.x.3" gives 1003.
      if (c < '0' || c > '9') return 0;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  std::string_view c = parts[2].substr(0, 2);
  return num(parts[0]) * 1000 + num(parts[1]) * 100 + num(c);
}

float Utils::RoundFloat(float value, int digits) {
  float p = std::pow(10.0f, static_cast<float>(digits));
  // In the default rounding mode nearbyint sends halves to the even neighbour, so 2.5 with 0
  // digits gives 2.
  return std::nearbyint(value * p) / p;
}

std::string Utils::FormatNumber(double value) {
  if (value < 1.0) return "0";
  // k is the power of 1000 below the value: 1500 gives 1, 2000000 gives 2.
  int k = static_cast<int>(std::floor(std::log(value) / std::log(1000.0)));
  double p = std::pow(1000.0, k);
  // Rounding in log() can put an exact power of 1000 one step low or high.
  if (value / p >= 1000.0) {
    ++k;
    p *= 1000.0;
  } else if (value / p < 1.0 && k > 0) {
    --k;
    p /= 1000.0;
  }
  std::string suffix;
  if (k < 5) {
    suffix = units[k];
  } else {
    // Past "T" the suffix counts in letter pairs: k = 5 is "aa", 6 is "ab", 31 is "ba".
    suffix += static_cast<char>(charA + (k - 5) / 26);
    suffix += static_cast<char>(charA + (k - 5) % 26);
  }
  // Floor cuts instead of rounding, so 1239 shows as 1.23K and never as more than the value.
  double v = std::floor(value / p * 100.0) / 100.0;
  char buf[64];
  if (k == 0) {
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(v));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // "2.00" has become "2." by now, so the dot goes too.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + suffix;
}

engine::Vector3 Utils::GetVelocity(float angleDeg, float power) {
  float r = angleDeg * engine::Mathf::Deg2Rad;
  return {power * std::cos(r), power * std::sin(r), 0.0f};
}

engine::Vector3 Utils::CalcPosition(engine::Vector3, float angleDeg, float distance) {
  return GetVelocity(angleDeg, distance);
}

// t is not clamped; values outside 0 to 1 extend the line beyond its end points.
engine::Vector3 Utils::BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1) {
  return p0 * (1.0f - t) + p1 * t;
}

engine::Vector3 Utils::BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1,
                                   engine::Vector3 p2) {
  return BezierCurve(t, BezierCurve(t, p0, p1), BezierCurve(t, p1, p2));
}

engine::Color Utils::ColorFromHTMLString(std::string_view html) {
  engine::Color c = engine::Color::white();
  engine::Color::TryParseHtmlString(html, c);
  return c;
}

}  // namespace Ostrel
