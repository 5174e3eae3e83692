#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ui_toolkit/ue_callback.h"

// A delegate a template can author: either a target component and the name of one of its
// registered operations (UEMethodRegistry), or a raw callback set in code. Lists of delegates
// are what the toolkit's events hold; the static list operations keep them free of duplicates
// and drop one-shot entries after they ran.
class UEEventDelegate {
 public:
  using Callback = UECallback;
  using List = std::vector<std::shared_ptr<UEEventDelegate>>;

  // An authored argument. Arguments are kept with the delegate but never passed on.
  class Parameter {
   public:
    Parameter() = default;
    explicit Parameter(engine::Object* o) : obj(o) {}
    Parameter(engine::Object* o, std::string f) : obj(o), field(std::move(f)) {}

    engine::Object* obj = nullptr;
    std::string field;
    std::any mValue;

    // mValue when it is set, otherwise obj.
    std::any value() const { return mValue.has_value() ? mValue : std::any(obj); }
    void SetValue(std::any v) { mValue = std::move(v); }
    // The type of mValue; void when it is not set.
    std::type_index type() const {
      return mValue.has_value() ? std::type_index(mValue.type()) : std::type_index(typeid(void));
    }
  };
  using ParameterList = std::vector<std::shared_ptr<Parameter>>;

  UEEventDelegate() = default;
  explicit UEEventDelegate(Callback call) { Set(std::move(call)); }
  UEEventDelegate(engine::Component* target, std::string methodName) {
    Set(target, std::move(methodName));
  }

  // Public: remove the delegate from its list after its first run there.
  bool oneShot = false;

  engine::Component* target() const { return mTarget.get(); }
  void SetTarget(engine::Component* value);
  const std::string& methodName() const { return mMethodName; }
  void SetMethodName(std::string value);
  // Marks the delegate cached.
  ParameterList& parameters();

  // A raw callback that is set, or a target with a method name. Asking caches the delegate.
  bool isValid();
  // A raw callback is always enabled; a target only while its component is enabled.
  bool isEnabled() const;

  void Set(Callback call);
  void Set(engine::Component* target, std::string methodName);
  // Binds the named operation (or nothing) as the cached callback.
  void Cache();
  // Runs the callback, or the target's operation of that name (nothing when it has none).
  // False when the delegate is not valid.
  bool Execute();
  void Clear();

  std::string ToString() const;
  // Without an argument: whether this delegate is not valid.
  bool Equals(std::nullptr_t);
  // A target's operation equals a callback of the same method on the same object.
  bool Equals(const Callback& call);
  bool Equals(const UEEventDelegate& other) const;
  // Every delegate hashes alike, so hashed containers fall back to Equals.
  int GetHashCode() const { return s_Hash; }

  static bool IsValid(const Callback& callback) { return static_cast<bool>(callback); }

  // --- operations on lists; each does nothing (or answers null or false) without a list.
  // Runs every entry in order; an error in one is logged and the walk goes on. One-shot entries
  // leave the list after they ran. Entries may change the list while it is walked.
  static void Execute(List* list);
  static bool IsValid(const List* list);
  static std::shared_ptr<UEEventDelegate> Set(List* list, Callback callback);
  static void Set(List* list, std::shared_ptr<UEEventDelegate> del);
  // The existing entry when one equals the callback already.
  static std::shared_ptr<UEEventDelegate> Add(List* list, Callback callback, bool oneShot = false);
  static void Add(List* list, const std::shared_ptr<UEEventDelegate>& ev);
  static void Add(List* list, const std::shared_ptr<UEEventDelegate>& ev, bool oneShot);
  static bool Remove(List* list, const Callback& callback);
  static bool Remove(List* list, const std::shared_ptr<UEEventDelegate>& ev);

  static const int s_Hash;

 private:
  // Forgets the cached callback, the raw-delegate mark and the parameters.
  void DropCache();

  engine::Ref<engine::Component> mTarget;
  std::string mMethodName;
  ParameterList mParameters;
  Callback mCachedCallback;
  bool mRawDelegate = false;
  bool mCached = false;
};

template <>
struct std::hash<UEEventDelegate> {
  size_t operator()(const UEEventDelegate& d) const noexcept {
    return static_cast<size_t>(d.GetHashCode());
  }
};
