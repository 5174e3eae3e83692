#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

// A parameterless callback that knows what it calls, so that two callbacks to the same method
// of the same object (or to the same free function) compare equal. Delegate lists rely on that
// to keep one entry per handler. A callback made from any other callable equals only itself and
// its copies.
class UECallback {
 public:
  UECallback() = default;
  UECallback(std::nullptr_t) {}  // NOLINT: "no callback" reads naturally as nullptr
  UECallback(void (*fn)()) {     // NOLINT: free functions convert like delegates do
    if (!fn) return;
    fn_ = std::make_shared<std::function<void()>>(fn);
    key_.kind = Kind::Function;
    key_.object = reinterpret_cast<const void*>(fn);
  }
  // A method of an object: equal to every other callback of that method on that object.
  template <class T, class U, class = std::enable_if_t<std::is_base_of_v<U, T>>>
  UECallback(T* object, void (U::*method)()) {
    if (!object || !method) return;
    U* self = object;  // the same identity whether the object is named by its class or a base
    fn_ = std::make_shared<std::function<void()>>([self, method] { (self->*method)(); });
    key_.kind = Kind::Method;
    key_.object = self;
    key_.type = &typeid(U);
    static_assert(sizeof(method) <= sizeof(key_.method));
    std::memcpy(key_.method.data(), &method, sizeof(method));
  }
  // Any other callable; equal only to this callback and its copies.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, UECallback> &&
                                              !std::is_pointer_v<std::decay_t<F>> &&
                                              std::is_invocable_r_v<void, F&>>>
  UECallback(F&& f)  // NOLINT: lambdas convert like delegates do
      : fn_(std::make_shared<std::function<void()>>(std::forward<F>(f))) {
    key_.kind = Kind::Callable;
    key_.object = fn_.get();
  }

  explicit operator bool() const { return fn_ && *fn_; }
  void operator()() const {
    if (fn_ && *fn_) (*fn_)();
  }

  friend bool operator==(const UECallback& a, const UECallback& b) {
    if (!a && !b) return true;
    if (!a || !b) return false;
    return a.key_ == b.key_;
  }
  friend bool operator==(const UECallback& a, std::nullptr_t) { return !a; }

 private:
  enum class Kind { None, Function, Method, Callable };
  struct Key {
    Kind kind = Kind::None;
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const {
      if (kind != o.kind || object != o.object || method != o.method) return false;
      if (type == o.type) return true;
      return type && o.type && *type == *o.type;
    }
  };
  std::shared_ptr<std::function<void()>> fn_;
  Key key_;
};
