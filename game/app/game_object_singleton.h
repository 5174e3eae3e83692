#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace detail {
// The readable name of a class ("DataManager"), for log lines.
std::string ClassName(const char* mangled);
}  // namespace detail

// The untyped root of the one-instance managers.
class GameObjectSingletonBase : public engine::Behaviour {
 public:
  virtual bool AllowMultiInstance() const { return false; }
  virtual void SetAsSingleton(bool set) = 0;
};

// A manager that exists once and is reached through its class: T::Instance(). The attach step
// runs when the component wakes (Awake), the detach step when it is destroyed (OnDestroy).
// Managers that override Awake or OnDestroy call this base's version first.
template <class T>
class GameObjectSingleton : public GameObjectSingletonBase {
 public:
  // The current instance, or null; never creates or searches for one.
  static T* Instance() { return static_cast<T*>(instance_); }
  // True when there is a current instance and it reports itself valid.
  static bool Loaded() { return instance_ != nullptr && instance_->Valid(); }

  // Calls SetAsSingleton(set) on every singleton component of the object.
  static void SetAsSingleton(engine::GameObject* object, bool set) {
    if (!object) return;
    for (auto* s : object->GetComponents<GameObjectSingletonBase>()) s->SetAsSingleton(set);
  }

  virtual bool Valid() const { return instance_ != nullptr; }

  void SetAsSingleton(bool set) override {
    if (!AllowMultiInstance()) {
      engine::Log::Error("{} : AllowMultiInstance is false", Name());
      return;
    }
    if (set) {
      if (instance_ != this) {
        instance_ = this;
        OnAttached();
      }
    } else if (instance_ == this) {
      instance_ = nullptr;
      OnDetached();
    }
  }

  static std::string Name() { return detail::ClassName(typeid(T).name()); }

 protected:
  GameObjectSingleton() = default;
  ~GameObjectSingleton() override {
    if (instance_ == this) instance_ = nullptr;
  }

  void Awake() override { AttachSingleton(); }
  void OnDestroy() override { DetachSingleton(); }

  // The attach step: become the instance, or refuse with an error line when one exists.
  virtual void AttachSingleton() {
    if (instance_ != nullptr) {
      if (AllowMultiInstance()) return;
      engine::Log::Error("{} is already attached", Name());
      return;
    }
    instance_ = this;
    OnAttached();
  }
  // The detach step: give up the instance role if this is the instance.
  virtual void DetachSingleton() {
    if (instance_ != this) return;
    instance_ = nullptr;
    OnDetached();
  }
  virtual void OnAttached() {}
  virtual void OnDetached() {}

 private:
  // Typed as this base, so the destructor compares it without converting a half-destroyed T.
  static inline GameObjectSingleton* instance_ = nullptr;
};
