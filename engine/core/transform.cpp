#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/unique_list.h"
#include "engine/core/world.h"

namespace engine {

static Vector3 SafeInverseScale(Vector3 s) {
  auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}

namespace {
// q * v, for a q known to be unturned or not. For an unturned q and a finite v the general
// product (v + 2w(u×v) + u×(2u×v), u the vector part) adds only zeros to v, and those zeros
// cannot all be negative: the result is v with any -0 turned into +0, exactly what adding +0
// gives. Anything else takes the product.
// The finiteness test is on the sum: it is finite only when all three are (a sum that overflows
// takes the product, which for finite values gives the same bits).
inline Vector3 Turn(const Quaternion& q, bool unturned, Vector3 v) {
  if (unturned && std::isfinite(v.x + v.y + v.z)) return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
  return q * v;
}

#if defined(__SSE2__)
// The chain walks keep the point in the low three lanes of a vector register (the fourth is
// zero and stays so), with the same operations lane by lane as the plain code below: a packed
// add or multiply rounds each lane as the single one does.
inline __m128 Load(const Vector3& v) {
  const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
  return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}
inline Vector3 Store(__m128 p) {
  Vector3 v;
  _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), p);
  _mm_store_ss(&v.z, _mm_movehl_ps(p, p));
  return v;
}
// No lane is infinite or NaN. Finite values whose sum overflows take the quick step here, not
// the product as in Turn: both give the same bits for them.
inline bool AllFinite(__m128 p) {
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128i e = _mm_and_si128(_mm_castps_si128(p), exponent);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(e, exponent))) == 0;
}
// Kept out of line, so that the quick step keeps the point in its register (and the inverse
// is made only where it is used).
[[gnu::noinline]] __m128 Product(Quaternion q, __m128 p) { return Load(q * Store(p)); }
[[gnu::noinline]] __m128 InverseProduct(Quaternion q, __m128 p) { return Load(q.Inverse() * Store(p)); }
template <bool kInverse>
inline __m128 Turn(const Quaternion& q, bool unturned, __m128 p) {
  if (unturned && AllFinite(p)) [[likely]]
    return _mm_add_ps(p, _mm_setzero_ps());
  return kInverse ? InverseProduct(q, p) : Product(q, p);
}
#endif
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scaling by exactly one changes no value, so unscaled steps leave it out.
#if defined(__SSE2__)
  __m128 p = Load(local);
  for (const Transform* t = this; t; t = t->parent_) {
    if (!t->unscaled_) p = _mm_mul_ps(Load(t->localScale_), p);
    p = _mm_add_ps(Load(t->localPosition_), Turn<false>(t->localRotation_, t->unturned_, p));
  }
  return Store(p);
#else
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parent_) {
    if (!t->unscaled_) p = Vector3::Scale(t->localScale_, p);
    p = t->localPosition_ + Turn(t->localRotation_, t->unturned_, p);
  }
  return p;
#endif
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // From the root down, one step per transform of the chain.
  constexpr int kChain = 32;
  const Transform* chain[kChain];
  int n = 0;
  for (const Transform* t = this; t; t = t->parent_) {
    if (n == kChain) {
      // A deeper chain takes its top part first.
      world = t->InverseTransformPoint(world);
      break;
    }
    chain[n++] = t;
  }
#if defined(__SSE2__)
  __m128 p = Load(world);
  while (n > 0) {
    const Transform* t = chain[--n];
    const __m128 v = Turn<true>(t->localRotation_, t->unturned_, _mm_sub_ps(p, Load(t->localPosition_)));
    p = t->unscaled_ ? v : _mm_mul_ps(Load(SafeInverseScale(t->localScale_)), v);
  }
  return Store(p);
#else
  Vector3 p = world;
  while (n > 0) {
    const Transform* t = chain[--n];
    const Vector3 v = Turn(t->localRotation_.Inverse(), t->unturned_, p - t->localPosition_);
    p = t->unscaled_ ? v : Vector3::Scale(SafeInverseScale(t->localScale_), v);
  }
  return p;
#endif
}

void Transform::ComputeWorld() const {
  if (parent_) {
    if (!parent_->worldValid_) parent_->ComputeWorld();
    worldPosition_ = parent_->TransformPoint(localPosition_);
    // The identity times the identity is the identity, bit for bit; so is a product with one.
    static constexpr Quaternion kIdentity = Quaternion::identity();
    if (SameBits(localRotation_, kIdentity) && SameBits(parent_->worldRotation_, kIdentity))
      worldRotation_ = kIdentity;
    else
      worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = unscaled_ ? parent_->worldScale_ : Vector3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  static uint64_t versions = 0;
  worldVersion_ = ++versions;
  worldValid_ = true;
}

void Transform::InvalidateSubtree() {
  worldValid_ = false;
  for (Transform* c : children_)
    if (c->worldValid_) c->InvalidateSubtree();
}

void Transform::ParentChanged() {
  InvalidateWorld();
  OnParentChanged();
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Cannot make {} a child of its own descendant", gameObject()->name());
    return;
  }
  Vector3 wp;
  Quaternion wr;
  Vector3 ws;
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  World& world = World::Get();
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  if (parent_)
    EraseUnique(parent_->children_, this);
  else
    world.RemoveRoot(go);
  parent_ = newParent;
  ParentChanged();
  if (newParent) {
    newParent->children_.push_back(this);
    Scene* target = newParent->gameObject()->scene();
    if (go->scene() != target) {
      // Temporarily a root of the target scene, so the whole subtree moves with its scene.
      parent_ = nullptr;
      world.AddRoot(go, go->scene());
      world.MoveToScene(go, target);
      world.RemoveRoot(go);
      parent_ = newParent;
    }
  } else {
    world.AddRoot(go, go->scene());
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    SetLocalScale(Vector3::Scale(ws, SafeInverseScale(ps)));
  }
  bool nowActive = go->activeSelf() && (!parent_ || parent_->gameObject()->activeInHierarchy());
  if (nowActive != wasActive) {
    if (nowActive)
      world.Activate(go);
    else
      world.Deactivate(go);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds: {} of {}", index, childCount());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  Scene* scene = gameObject()->scene();
  if (!scene) return 0;
  auto& roots = scene->GetRootGameObjects();
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i] == gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& s = parent_->children_;
    EraseUnique(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    return;
  }
  World& world = World::Get();
  GameObject* go = gameObject();
  world.RemoveRoot(go);
  world.AddRoot(go, go->scene(), std::max(index, 0));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30);
}

void Transform::DetachChildren() {
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::CopyFrom(const Transform& o) {
  SetLocalPosition(o.localPosition_);
  SetLocalRotation(o.localRotation_);
  SetLocalScale(o.localScale_);
}

}  // namespace engine
