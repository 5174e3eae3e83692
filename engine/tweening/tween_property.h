#pragma once

// Adapters from a target's property to the read and apply functions of a tween record; used
// only inside the tween library. A record carries its values as a Vector3: whole vectors as
// they are, single coordinates and scalars in x.

#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine::tween_property {

inline float& Coord(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
inline float& Coord(Vector3& v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A whole vector property of T.
template <class T, class V, V (T::*Get)() const, void (T::*Set)(V)>
struct Whole {
  static Vector3 Read(const Object* o) { return Vector3((static_cast<const T*>(o)->*Get)()); }
  static void Apply(Object* o, const Vector3& v) { (static_cast<T*>(o)->*Set)(V(v)); }
};

// One coordinate of a vector property of T; the other coordinates are left as they are.
template <class T, class V, V (T::*Get)() const, void (T::*Set)(V), int Axis>
struct OneAxis {
  static Vector3 Read(const Object* o) {
    V value = (static_cast<const T*>(o)->*Get)();
    return {Coord(value, Axis), 0.0f, 0.0f};
  }
  static void Apply(Object* o, const Vector3& v) {
    T* target = static_cast<T*>(o);
    V value = (target->*Get)();
    Coord(value, Axis) = v.x;
    (target->*Set)(value);
  }
};

// A float property of T.
template <class T, float (T::*Get)() const, void (T::*Set)(float)>
struct Scalar {
  static Vector3 Read(const Object* o) { return {(static_cast<const T*>(o)->*Get)(), 0.0f, 0.0f}; }
  static void Apply(Object* o, const Vector3& v) { (static_cast<T*>(o)->*Set)(v.x); }
};

}  // namespace engine::tween_property
