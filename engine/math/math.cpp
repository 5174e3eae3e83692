/*
 * Implements the longer vector, quaternion and colour operations: stepping towards a point, text
 * output, building, blending and applying rotations, and reading colours from text. Euler joins
 * three single-axis quaternions with the quaternion product, and eulerAngles takes such a product
 * apart again. Rotations are expected to have unit length, and Slerp and Lerp rescale their result
 * to keep it so. Apart from a constant table of colour names, nothing is kept between calls.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// With maxDelta 2, a step from (0, 0) towards (3, 4) covers 2 of the distance 5 and lands on (1.2,
// 1.6). Within reach it returns target itself, so a caller can test arrival with ==. The zero test
// avoids a division by zero when maxDelta is negative.
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

std::string Vector2::ToString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
  return buf;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

std::string Vector3::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
  return buf;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // q = qy * qx * qz: roll about z first, then pitch about x, then yaw about y.
  const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
  const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
  const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
  // Each factor holds the sine and cosine of half its angle, so a yaw of 90 degrees gives y and w
  // of about 0.707.
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b on a negative dot makes the blend take the shorter
  // way round.
  if (dot < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal rotations make sin(theta) almost zero, so linear weights stand in. This branch
  // also keeps a dot rounded above 1 away from acos.
  if (dot > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quaternion r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float m = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / m, r.y / m, r.z / m, r.w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Negating b's weight has the same effect as the flip of b in Slerp.
  float sb = dot < 0.0f ? -t : t;
  Quaternion r{a.x * (1.0f - t) + b.x * sb, a.y * (1.0f - t) + b.y * sb,
               a.z * (1.0f - t) + b.z * sb, a.w * (1.0f - t) + b.w * sb};
  float m = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (m < 1e-12f) return identity();
  return {r.x / m, r.y / m, r.z / m, r.w / m};
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself; sending the top sliver to 0 keeps the
  // result below 360.
  if (r >= 359.9995f) r = 0.0f;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would give NaN.
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // With pitch within about 0.26 degrees of plus or minus 90, yaw and roll turn about the same
  // line and cannot be told apart. Roll is set to 0 and yaw takes the combined turn: Euler(90, 50,
  // 20) reads back as (90, 30, 0).
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
    ey = -ey;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

// The right operand turns first: (a * b) * v equals a * (b * v), so the order of the operands
// matters.
Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = q v q*, expanded.
  Vector3 u{x, y, z};
  // This short form holds only for unit quaternions. For 90 degrees about up and v = forward, t is
  // (1.414, 0, 0) and the sum is right, (1, 0, 0).
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

std::string Color::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return buf;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Names must match whole, apart from letter case, and spaces are not trimmed. The table differs
// from the Color constants: "green" here is 0.502, while "lime" equals Color::green().
bool Color::TryParseHtmlString(std::string_view text, Color& result) {
  struct Named {
    const char* name;
    Color c;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0, 1}},        {"cyan", {0, 1, 1, 1}},      {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 0.627f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},    {"magenta", {1, 0, 1, 1}},   {"white", {1, 1, 1, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"black", {0, 0, 0, 1}},
      {"orange", {1, 0.647f, 0, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
      {"maroon", {0.502f, 0, 0, 1}}, {"green", {0, 0.502f, 0, 1}}, {"olive", {0.502f, 0.502f, 0, 1}},
      {"navy", {0, 0, 0.502f, 1}},  {"teal", {0, 0.502f, 0.502f, 1}}, {"aqua", {0, 1, 1, 1}},
  };
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNames) {
      if (lower == n.name) {
        result = n.c;
        return true;
      }
    }
    return false;
  }
  std::string_view hex = text.substr(1);
  for (char c : hex)
    if (HexDigit(c) < 0) return false;
  auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
  // Multiplying by 17 repeats the digit: "8" means 0x88, or 136 / 255, and "f" reaches exactly 1.
  auto single = [&](size_t i) { return (HexDigit(hex[i]) * 17) / 255.0f; };
  Color c = result;
  switch (hex.size()) {
    case 3: c = {single(0), single(1), single(2), 1.0f}; break;
    case 4: c = {single(0), single(1), single(2), single(3)}; break;
    case 6: c = {pair(0), pair(2), pair(4), 1.0f}; break;
    case 8: c = {pair(0), pair(2), pair(4), pair(6)}; break;
    default: return false;
  }
  result = c;
  return true;
}

}  // namespace engine
