/*
 * Turns the frame's input events into calls on components, found either by raycasting the pointer
 * through the canvases or from the selected object. The hook installed by EnsureInstalled updates
 * the canvases and then runs Process, which replays the events in order through ProcessEvent.
 * Moves, presses and releases first refresh position, hit and hover, so later steps act on what
 * lies under that event's own position. Press, drag and release hand over through one shared
 * PointerEventData: the press records its targets, the drag may take the press away, and the
 * release settles click or drop and clears the targets. Keys bypass the raycast and go to the
 * selected object.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic.h"
#include "engine/ui/interface_layer.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
int g_hook = 0;

GameObject* ParentOf(GameObject* g) {
  Transform* p = g ? g->transform()->parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}

// Returns the innermost object that is an ancestor of both, counting the objects themselves. If b
// is a's parent the answer is b; separate trees or a null argument give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentOf(x))
    for (GameObject* y = b; y; y = ParentOf(y))
      if (x == y) return x;
  return nullptr;
}

// One graphic under the point. canvasIndex is the canvas's place in draw order and depth the
// graphic's place within that canvas, so depths compare only between hits of the same canvas.
struct Hit {
  Graphic* graphic;
  int canvasIndex;
  int depth;
  int sortingOrder;
};

// Walks one canvas tree in draw order, collecting the graphics under the point. `cam` is the
// canvas's event camera.
void RaycastTree(GameObject* go, const Canvas& canvas, const Camera* cam, Vector2 screen,
                 bool isRoot, bool blocked, int canvasIndex, int& depth, std::vector<Hit>& out) {
  // blocked is passed by value, so a group's effect ends with its subtree, while depth is a
  // reference and keeps counting across siblings. A parent graphic numbered 1 with two children
  // numbered 2 and 3 is therefore covered by both, and the second child covers the first.
  if (!go->activeInHierarchy()) return;
  const canvas_walk::Node node = canvas_walk::ScanNode(*go, isRoot, [&](const CanvasGroup& g) {
    // The order matters: ignoring parents first lifts an inherited block, then the group's own
    // setting can block again.
    if (g.ignoreParentGroups()) blocked = false;
    if (!g.blocksRaycasts()) blocked = true;
  });
  // A nested canvas is not walked as part of its parent. RaycastAll starts a separate walk at each
  // canvas in its list, where isRoot is true.
  if (node.nestedCanvas) return;
  auto* rt = ComponentCast<RectTransform>(go->transform());
  // Outside a clipping rectangle nothing below can be hit.
  if (node.clips && rt && !RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam))
    return;
  canvas_walk::ForEachGraphic(*go, [&](Graphic& g) {
    // Counted before the tests, so a graphic that is not hit still takes its number and the
    // numbers follow draw order.
    ++depth;
    if (blocked || !g.raycastTarget() || !rt) return;
    if (!RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam)) return;
    if (!g.Raycast(screen)) return;
    out.push_back({&g, canvasIndex, depth, canvas.sortingOrder()});
  });
  for (Transform* child : go->transform()->children())
    RaycastTree(child->gameObject(), canvas, cam, screen, false, blocked, canvasIndex, depth, out);
}

// Compares squares to avoid a square root. With threshold 10, a travel of (6, 8) gives 100 >= 100
// and starts the drag, while (6, 7) gives 85 and does not. A threshold of 0 starts it without any
// travel.
bool ShouldStartDrag(Vector2 press, Vector2 current, float threshold, bool useThreshold) {
  if (!useThreshold) return true;
  return (press - current).sqrMagnitude() >= threshold * threshold;
}
}  // namespace

bool ExecuteEvents::ShouldSend(const Component* c) {
  if (c->IsDestroying()) return false;
  if (auto* b = ComponentCast<Behaviour>(c)) return b->isActiveAndEnabled();
  return true;
}

// The instance is never deleted, so it stays valid during static destruction at exit.
// InstallInterfaceLayer runs on each call, not just the first.
EventSystem& EventSystem::current() {
  static EventSystem* es = new EventSystem();
  InstallInterfaceLayer();
  return *es;
}

void EventSystem::EnsureInstalled() {
  // A non-zero g_hook means the hook is in place, which makes repeated calls harmless. Input is
  // installed first because Process reads the events it gathers for the frame.
  if (g_hook) return;
  Input::EnsureInstalled();
  g_hook = Application::AddHook(FramePhase::Input, [] {
    // Has to come before Process, whose raycasts test the rectangles as they stand at that moment.
    Canvas::ForceUpdateCanvases();
    current().Process();
  });
}

// Only the change from enabled to disabled resets the state; disabling twice does nothing more.
void EventSystem::SetEnabled(bool e) {
  if (!e && enabled_) Reset();
  enabled_ = e;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Selecting the current object again sends neither deselect nor select.
  if (selected_.get() == go) return;
  BaseEventData data;
  if (GameObject* old = selected_.get()) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // Assigned between the two calls: OnDeselect still finds the old object selected, OnSelect
  // already finds the new one.
  selected_ = go;
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  std::vector<Canvas*> canvases = Canvas::CanvasesInDrawOrder();
  std::vector<Hit> hits;
  for (int i = 0; i < static_cast<int>(canvases.size()); ++i) {
    Canvas* c = canvases[i];
    // Groups above a nested canvas still apply to it.
    bool blocked = false;
    if (GameObject* p = ParentOf(c->gameObject())) blocked = !CanvasGroup::AllowsRaycasts(p);
    int depth = 0;
    RaycastTree(c->gameObject(), *c, c->eventCamera(), screen, true, blocked, i, depth, hits);
  }
  // Reverses draw order so that what is drawn last comes first. Hits (canvas 0, depth 5), (1, 1)
  // and (1, 3) come out as (1, 3), (1, 1), (0, 5). sortingOrder is only copied into the result and
  // takes no part here.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.depth > b.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) {
    RaycastResult r;
    r.gameObject = h.graphic->gameObject();
    r.graphic = h.graphic;
    r.screenPosition = screen;
    r.sortingOrder = h.sortingOrder;
    r.depth = h.depth;
    out.push_back(r);
  }
  return out;
}

GameObject* EventSystem::Raycast(Vector2 screen) const {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

// Reads the stored hit without a new raycast, so the answer is as old as the last hover update.
bool EventSystem::IsPointerOverGameObject() const { return pointer_.pointerCurrentRaycast.isValid(); }

// Only assigns state: no exit, pointer-up, end-drag or deselect call goes out to the objects that
// are dropped.
void EventSystem::Reset() {
  pointer_ = PointerEventData{};
  pressed_ = false;
  selected_.reset();
}

void EventSystem::Process() {
  if (!enabled_) return;
  bool moved = false;
  for (const InputEvent& e : Input::frameEvents()) {
    ProcessEvent(e);
    // Key events do not count as pointer activity, so a frame with nothing but keys still gets the
    // hover refresh below.
    if (e.kind != InputEvent::Kind::KeyDown && e.kind != InputEvent::Kind::KeyUp) moved = true;
  }
  // The interface may have moved under a resting pointer.
  if (!moved && havePointer_) UpdateHover(pointer_.position);
}

void EventSystem::ProcessEvent(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerMove: ProcessMove(e.position); break;
    case InputEvent::Kind::PointerDown:
      // Brings the hit up to date before the press reads it; otherwise the press would go to
      // whatever was under the previous position.
      ProcessMove(e.position);
      ProcessPress(e.position, e.button);
      break;
    case InputEvent::Kind::PointerUp:
      // While a press is held this can also deliver a last drag step, or even begin the drag,
      // before the release ends it.
      ProcessMove(e.position);
      ProcessRelease(e.position, e.button);
      break;
    case InputEvent::Kind::Scroll: ProcessScroll(e.position, e.scroll); break;
    case InputEvent::Kind::KeyDown: ProcessKey(e.key); break;
    case InputEvent::Kind::KeyUp: break;
  }
}

void EventSystem::UpdateHover(Vector2 position) {
  auto hits = RaycastAll(position);
  // Stored before the enter and exit calls, so their handlers already see the new hit. Without a
  // hit, null is passed on and everything hovered is left.
  pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  if (pointer_.pointerCurrentRaycast.isValid()) pointer_.pointerCurrentRaycast.screenPosition = position;
  HandleEnterExit(pointer_.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessMove(Vector2 position) {
  havePointer_ = true;
  // Measured from the previous pointer event, not the previous frame, so several moves in one
  // frame each carry their own part of the travel.
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  UpdateHover(position);
  if (pressed_) ProcessDrag();
}

// Moves the hover from the old innermost object to newEnter and keeps p.hovered equal to the
// objects that were entered and not yet left. Going from button A to its sibling B in panel P
// exits A and enters B, while P, their common root, hears nothing.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
  PointerEventData& p = pointer_;
  // Drop hovered objects that are gone.
  p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(), [](const Ref<GameObject>& g) { return !g; }),
                  p.hovered.end());
  if (!newEnter || !p.pointerEnter) {
    // Leave the innermost object first, then its parents, then anything else still hovered.
    auto hovered = p.hovered;
    for (GameObject* t = p.pointerEnter.get(); t; t = ParentOf(t)) {
      auto it = std::find(hovered.begin(), hovered.end(), Ref<GameObject>(t));
      if (it == hovered.end()) continue;
      hovered.erase(it);
      ExecuteEvents::Execute<IPointerExitHandler>(t, p, &IPointerExitHandler::OnPointerExit);
    }
    for (auto& h : hovered)
      if (GameObject* g = h.get()) ExecuteEvents::Execute<IPointerExitHandler>(g, p, &IPointerExitHandler::OnPointerExit);
    p.hovered.clear();
    if (!newEnter) {
      p.pointerEnter.reset();
      return;
    }
  }
  if (p.pointerEnter.get() == newEnter) return;
  // When nothing was entered before, common is null and the loop below enters the whole chain from
  // newEnter up to its root.
  GameObject* common = CommonRoot(p.pointerEnter.get(), newEnter);
  for (GameObject* t = p.pointerEnter.get(); t && t != common; t = ParentOf(t)) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, p, &IPointerExitHandler::OnPointerExit);
    p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(t)), p.hovered.end());
  }
  p.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != common; t = ParentOf(t)) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, p, &IPointerEnterHandler::OnPointerEnter);
    p.hovered.emplace_back(t);
  }
}

void EventSystem::ProcessPress(Vector2 position, int button) {
  if (button != 0) return;  // the interface answers the primary button only
  PointerEventData& p = pointer_;
  pressed_ = true;
  p.button = PointerButton::Left;
  p.used = false;
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  // Set anew for each press because a potential-drag handler, called at the end of this method,
  // may clear it to let the drag begin without the threshold.
  p.useDragThreshold = true;
  p.pressPosition = position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  GameObject* over = p.pointerCurrentRaycast.gameObject.get();

  // Pressing elsewhere drops the selection.
  if (GameObject* sel = selected_.get();
      sel && ExecuteEvents::GetEventHandler<ISelectHandler>(over) != sel)
    SetSelectedGameObject(nullptr);

  // The nearest down handler takes the press. Only if there is none does the nearest click handler
  // take it, so an object with just a click handler can still be clicked.
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p, &IPointerDownHandler::OnPointerDown);
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  double now = Time::unscaledTime();
  // Counts quick repeated presses of one object, in unscaled time. Presses at 1.0, 1.2 and 1.6
  // seconds give counts 1, 2 and 1, since each gap is measured from the press before it.
  // OnPointerDown has already run and saw the previous count.
  if (pressed && pressed == p.lastPress.get()) {
    if (now - p.clickTime < 0.3)
      ++p.clickCount;
    else
      p.clickCount = 1;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = over;
  p.lastPress = pressed;
  // IDragHandler alone decides who takes the drag. Begin-drag and end-drag calls go to this same
  // object, so an object without IDragHandler is not chosen for them.
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* d = p.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessDrag() {
  PointerEventData& p = pointer_;
  GameObject* drag = p.pointerDrag.get();
  if (!drag) return;
  if (!p.dragging && ShouldStartDrag(p.pressPosition, p.position, static_cast<float>(pixelDragThreshold_),
                                     p.useDragThreshold)) {
    // Sent while dragging is still false; the first OnDrag follows in the same call, with dragging
    // true.
    ExecuteEvents::Execute<IBeginDragHandler>(drag, p, &IBeginDragHandler::OnBeginDrag);
    p.dragging = true;
  }
  if (!p.dragging) return;
  // A drag that another object takes ends the press: no click at the release.
  if (GameObject* press = p.pointerPress.get(); press != drag) {
    // With a button inside a draggable list, the button gets its pointer-up as soon as the list's
    // drag begins. When press and drag target are the same object this block is skipped and a
    // click remains possible.
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
  }
  // Read again because a handler called above may have cleared the drag target, for example
  // through Reset.
  if (GameObject* d = p.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, p, &IDragHandler::OnDrag);
}

// Sends pointer-up, then click or drop, then end-drag. The position is unused because ProcessMove
// has already applied it.
void EventSystem::ProcessRelease(Vector2, int button) {
  if (button != 0 || !pressed_) return;
  PointerEventData& p = pointer_;
  pressed_ = false;
  GameObject* over = p.pointerCurrentRaycast.gameObject.get();
  if (GameObject* press = p.pointerPress.get())
    ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the pressed object to be the nearest click handler under the release as well. If
  // a child took the press through its down handler and only its parent handles clicks, no click
  // is sent. A click also rules out a drop.
  if (p.pointerPress.get() && p.pointerPress.get() == clickHandler && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, p, &IPointerClickHandler::OnPointerClick);
  } else if (p.pointerDrag.get() && p.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p, &IDropHandler::OnDrop);
  }
  p.eligibleForClick = false;
  p.pointerPress.reset();
  p.rawPointerPress.reset();
  // Comes after the drop, and dragging and pointerDrag are cleared only afterwards, so both
  // handlers can still see what was dragged.
  if (GameObject* d = p.pointerDrag.get(); d && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(d, p, &IEndDragHandler::OnEndDrag);
  p.dragging = false;
  p.pointerDrag.reset();
  // Re-send enter to what is under the pointer now.
  if (p.pointerEnter.get() != over) {
    HandleEnterExit(nullptr);
    HandleEnterExit(over);
  }
}

void EventSystem::ProcessScroll(Vector2 position, Vector2 steps) {
  PointerEventData& p = pointer_;
  // Skipped for an unchanged position, so scrolling at rest neither changes delta nor produces an
  // extra drag step.
  if (!(position == p.position)) ProcessMove(position);
  p.scrollDelta = steps;
  GameObject* over = p.pointerCurrentRaycast.gameObject.get();
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, p, &IScrollHandler::OnScroll);
  // The steps are valid only during the dispatch; clearing them keeps later events from carrying
  // old scroll values.
  p.scrollDelta = {};
}

// Uses Execute rather than ExecuteHierarchy, so the selected object's parents do not receive keys
// it has no handler for.
void EventSystem::ProcessKey(KeyCode key) {
  GameObject* sel = selected_.get();
  if (!sel) return;
  BaseEventData base;
  switch (key) {
    case KeyCode::Escape:
      ExecuteEvents::Execute<ICancelHandler>(sel, base, &ICancelHandler::OnCancel);
      break;
    case KeyCode::Return:
    case KeyCode::Space:
      ExecuteEvents::Execute<ISubmitHandler>(sel, base, &ISubmitHandler::OnSubmit);
      break;
    case KeyCode::LeftArrow:
    case KeyCode::RightArrow:
    case KeyCode::UpArrow:
    case KeyCode::DownArrow: {
      AxisEventData a;
      a.moveDir = key == KeyCode::LeftArrow   ? MoveDirection::Left
                  : key == KeyCode::RightArrow ? MoveDirection::Right
                  : key == KeyCode::UpArrow    ? MoveDirection::Up
                                               : MoveDirection::Down;
      // Up is positive y, so UpArrow gives (0, 1) and DownArrow (0, -1).
      a.moveVector = a.moveDir == MoveDirection::Left    ? Vector2{-1, 0}
                     : a.moveDir == MoveDirection::Right ? Vector2{1, 0}
                     : a.moveDir == MoveDirection::Up    ? Vector2{0, 1}
                                                         : Vector2{0, -1};
      ExecuteEvents::Execute<IMoveHandler>(sel, a, &IMoveHandler::OnMove);
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
