#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners that an interface control raises (a button's click, a scroll view's
// value change). Listeners run in the order added; a listener may add or remove listeners
// while the event is raised (the change applies from the next raise).
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Answers an id for RemoveListener.
  int AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l.fn) l.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
