#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/ui/event_data.h"

namespace engine {

// Sends interface events to components. Execute reaches the components of one object;
// ExecuteHierarchy the first object from `target` upwards that has a handler, and answers it.
class ExecuteEvents {
 public:
  // A component takes events while it is enabled and active (plain components always).
  static bool ShouldSend(const Component* c);

  template <class Handler, class Data>
  static bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Data&)) {
    if (!target || !target->activeInHierarchy()) return false;
    std::vector<Handler*> handlers;
    for (auto& c : target->components())
      if (auto* h = ComponentCast<Handler>(c.get()); h && ShouldSend(c.get())) handlers.push_back(h);
    // Components stay alive until the end of the frame even when a handler destroys them.
    for (Handler* h : handlers) (h->*fn)(data);
    return !handlers.empty();
  }

  template <class Handler, class Data>
  static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Data&)) {
    GameObject* target = GetEventHandler<Handler>(root);
    if (target) Execute<Handler>(target, data, fn);
    return target;
  }

  template <class Handler>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
      if (ComponentCast<Handler>(c.get()) && ShouldSend(c.get())) return true;
    return false;
  }

  // The first object from `root` upwards with an active handler, or null.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* g = root; g;) {
      if (CanHandle<Handler>(g)) return g;
      Transform* p = g->transform()->parent();
      g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
  }
};

// The interface's input module: every frame (Input phase, also at time scale 0) it replays the
// frame's pointer and key events, raycasts the pointer to the top-most graphic over every
// canvas, and dispatches enter, exit, down, up, click, potential drag, begin drag, drag, end
// drag, drop and scroll; navigation keys send move, Return/Space submit and Escape cancel to
// the selected object. One instance, made on first use.
class EventSystem {
 public:
  static EventSystem& current();
  // Adds the Input-phase hook once (after Input's own). Canvases call it when they wake.
  static void EnsureInstalled();

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);

  // Pixels the pointer must travel after a press before a drag begins.
  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px < 0 ? 0 : px; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old and select to the new object.
  void SetSelectedGameObject(GameObject* go);

  // Every graphic under the point, top-most first: raycast targets that are active, inside
  // their clipping masks, and not under an opacity group that lets hits through.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  // The top-most hit's object, or null.
  GameObject* Raycast(Vector2 screenPosition) const;
  // Whether the pointer is over an interface graphic (this frame's last hit).
  bool IsPointerOverGameObject() const;

  // The mouse pointer's state as of the last processed event.
  const PointerEventData& pointer() const { return pointer_; }

  // Processes this frame's input events (the Input-phase hook calls it).
  void Process();
  // Processes one event at once (tests that drive events without frames).
  void ProcessEvent(const InputEvent& e);
  // Forgets the pointer's press, drag, hover and the selection (scene resets and tests).
  void Reset();

 private:
  EventSystem() = default;
  void ProcessMove(Vector2 position);
  void ProcessPress(Vector2 position, int button);
  void ProcessRelease(Vector2 position, int button);
  void ProcessScroll(Vector2 position, Vector2 steps);
  void ProcessKey(KeyCode key);
  void UpdateHover(Vector2 position);
  void HandleEnterExit(GameObject* newEnter);
  void ProcessDrag();

  bool enabled_ = true;
  int pixelDragThreshold_ = 10;
  PointerEventData pointer_;
  bool pressed_ = false;
  bool havePointer_ = false;  // a pointer event has been seen
  Ref<GameObject> selected_;
};

}  // namespace engine
