#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Life {
  bool alive = true;
  // Running tweens that name the object: as their target, or as the game object of their target
  // (kept by the tween library, so that asking about an object with none costs nothing).
  uint32_t tweens = 0;
};
}  // namespace detail

// Base of everything that lives in a scene: game objects and their components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return id_; }
  // False once the object has been destroyed (immediately, or at the end of the frame in which
  // Destroy was called).
  bool IsAlive() const { return life_->alive; }
  // True from the moment Destroy is called on the object (or on its game object).
  bool IsDestroying() const { return destroying_; }

  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }
  bool destroying_ = false;

 private:
  friend class World;
  std::shared_ptr<detail::Life> life_;
  uint64_t id_;
};

// A handle to an object that reads as null once the object is destroyed. Use it wherever a
// reference can outlive its target; plain pointers are fine inside one object tree.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p) {   // NOLINT: a Ref is made wherever a pointer is handed over
    if (p) life_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT
  // What the target shares with its Refs (null for an empty Ref); it outlives the target.
  const std::shared_ptr<detail::Life>& life() const { return life_; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
