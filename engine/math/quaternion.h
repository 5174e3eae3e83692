#pragma once

#include "engine/math/vector.h"

namespace engine {

// Rotation as a unit quaternion. Euler angles are in degrees and apply in the order z, x, y
// (roll, then pitch, then yaw), the convention of the component engines game code is written for.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Normalised linear blend along the shorter arc; t is clamped to 0..1.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);

  // Angles in [0, 360).
  Vector3 eulerAngles() const;

  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
