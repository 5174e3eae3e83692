#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/component.h"
#include "game/ui_toolkit/ue_callback.h"

// Operations of components that templates may name, the way an authored delegate says "call
// OnClickClose on this popup". A class registers its operations once (usually from a static
// initialiser next to the class); a registration for a base class serves every derived class.
class UEMethodRegistry {
 public:
  template <class T>
  static void Register(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<engine::Component, T>);
    Add(std::move(name), [method](engine::Component* target) -> UECallback {
      if (T* t = dynamic_cast<T*>(target)) return UECallback(t, method);
      return {};
    });
  }

  // The operation registered under that name for the target's class, bound to the target; an
  // empty callback when there is none.
  static UECallback Find(engine::Component* target, std::string_view name);
  // Runs it; false (and nothing happens) when the target has no such operation.
  static bool Invoke(engine::Component* target, std::string_view name);

 private:
  using Binder = std::function<UECallback(engine::Component*)>;
  static void Add(std::string name, Binder binder);
};
