#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Position, rotation and scale of a game object, and its place in the hierarchy. World values
// are derived from the parent chain on demand and kept until this transform or one above it
// changes (a change marks the transforms below as stale; the next query recomputes).
class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    PositionChanged();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    unturned_ = IsUnturned(q);
    InvalidateWorld();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    unscaled_ = IsUnscaled(s);
    InvalidateWorld();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const {
    if (!worldValid_) ComputeWorld();
    return worldPosition_;
  }
  void SetPosition(Vector3 p);
  Quaternion rotation() const {
    if (!worldValid_) ComputeWorld();
    return worldRotation_;
  }
  // Whether the world rotation is the identity (or its inverse), which turns nothing: a
  // product with it gives the vector back (zeros as +0).
  bool rotationUnturned() const { return IsUnturned(rotation()); }
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const {
    if (!worldValid_) ComputeWorld();
    return worldScale_;
  }
  // Names the world values now in force: it changes whenever this transform or one above it
  // changed since the last call (values set to the bits they had count as no change). Lets
  // what is derived from the chain be kept until then.
  uint64_t worldVersion() const {
    if (!worldValid_) ComputeWorld();
    return worldVersion_;
  }

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Transform* parent() const { return parent_; }
  // What a derived transform set in its constructor, to be told apart without a cast (0 for
  // a plain transform).
  int transformKind() const { return kind_; }
  // Moves this object under `parent` (null: to the scene root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local ones are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

 protected:
  // Lets a derived transform (the interface layer's rectangle) take over another's state.
  void CopyFrom(const Transform& other);
  // For a derived transform that keeps state of its own derived from the local position or
  // from the parent: called after the local position changed, and after the parent changed
  // (another parent, or the parent's transform replaced by one of another kind).
  void SetTransformKind(int kind) { kind_ = kind; }
  virtual void OnLocalPositionChanged() {}
  virtual void OnParentChanged() {}

 private:
  friend class GameObject;
  friend class World;

  // Bitwise: a store of the same bits changes nothing, while -0 and +0 differ.
  template <class V>
  static bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
  }
  static uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
  // Exactly one on every axis: scaling by it changes no value.
  static bool IsUnscaled(const Vector3& s) {
    return Bits(s.x) == 0x3f800000u && Bits(s.y) == 0x3f800000u && Bits(s.z) == 0x3f800000u;
  }
  // The identity or its inverse: a vector part of zeros all of one sign, and w exactly one.
  static bool IsUnturned(const Quaternion& q) {
    const uint32_t x = Bits(q.x);
    return Bits(q.w) == 0x3f800000u && (x == 0u || x == 0x80000000u) && Bits(q.y) == x && Bits(q.z) == x;
  }
  void PositionChanged() {
    InvalidateWorld();
    OnLocalPositionChanged();
  }
  // A stale transform's children are stale too, so the walk stops at the first stale one.
  void InvalidateWorld() {
    if (worldValid_) InvalidateSubtree();
  }
  void InvalidateSubtree();
  void ParentChanged();
  // The world values, computed exactly as the parent chain composes them: the position through
  // the parents' TransformPoint, the rotation and scale from the parent's own world values.
  void ComputeWorld() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  int kind_ = 0;
  bool unturned_ = true;  // localRotation_ is the identity (see IsUnturned)
  bool unscaled_ = true;  // localScale_ is one
  mutable bool worldValid_ = false;  // when set, so is every parent's
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  mutable uint64_t worldVersion_ = 0;
};

}  // namespace engine
