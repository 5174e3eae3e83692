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
  static T* Instance() { return instance_; }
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
      if (instance_ != self()) {
        SetInstance(self());
        OnAttached();
      }
    } else if (instance_ == self()) {
      SetInstance(nullptr);
      OnDetached();
    }
  }

  static std::string Name() { return detail::ClassName(typeid(T).name()); }

 protected:
  GameObjectSingleton() = default;
  ~GameObjectSingleton() override {
    // Compared through the base: the derived part is already gone here.
    if (instanceBase_ == this) {
      instance_ = nullptr;
      instanceBase_ = nullptr;
    }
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
    SetInstance(self());
    OnAttached();
  }
  // The detach step: give up the instance role if this is the instance.
  virtual void DetachSingleton() {
    if (instance_ != self()) return;
    SetInstance(nullptr);
    OnDetached();
  }
  virtual void OnAttached() {}
  virtual void OnDetached() {}

 private:
  T* self() { return static_cast<T*>(this); }
  const T* self() const { return static_cast<const T*>(this); }
  static void SetInstance(T* t) {
    instance_ = t;
    instanceBase_ = t;
  }
  static inline T* instance_ = nullptr;
  static inline const GameObjectSingletonBase* instanceBase_ = nullptr;
};
