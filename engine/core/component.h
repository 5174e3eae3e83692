#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a game object. Plain components (transforms, colliders, renderers) have no per-frame
// callbacks; Behaviour adds them.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
};

namespace detail {
// What dynamic_cast<T*> does to a component of one dynamic type, remembered per target type:
// the pointer adjustment, or kNoCast. A cast's answer depends only on the component's most
// derived type, so after the first component of a type the lookup is a table probe instead of
// a walk of the class graph (which compares type names by string on this platform).
class CastMemo {
 public:
  static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN + 1;

  std::ptrdiff_t Find(const std::type_info* type) const {
    if (slots_.empty()) return kUnknown;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.type == type) return s.offset;
      if (!s.type) return kUnknown;
    }
  }
  void Insert(const std::type_info* type, std::ptrdiff_t offset);

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };
  static size_t Hash(const std::type_info* type) {
    auto v = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<size_t>((v >> 4) ^ (v >> 12));
  }
  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  size_t count_ = 0;
};

template <class T>
inline CastMemo castMemo{};
}  // namespace detail

// dynamic_cast<T*>(c) for components, memoised by the component's dynamic type. The frame
// code uses it wherever it asks what a component is. Main thread only, like the world.
template <class T>
T* ComponentCast(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component> || std::is_base_of_v<U, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    detail::CastMemo& memo = detail::castMemo<U>;
    std::ptrdiff_t offset = memo.Find(type);
    if (offset == detail::CastMemo::kUnknown) {
      U* t = dynamic_cast<U*>(c);
      offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastMemo::kNoCast;
      memo.Insert(type, offset);
    }
    if (offset == detail::CastMemo::kNoCast) return nullptr;
    return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
