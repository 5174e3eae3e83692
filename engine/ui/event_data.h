#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

class Graphic;

// What a raycast hit: the top-most graphic under a screen point and where.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  int sortingOrder = 0;  // of the graphic's canvas
  int depth = 0;         // draw position: higher is drawn later (on top)
  bool isValid() const { return gameObject.get() != nullptr; }
};

// Data every interface event carries.
struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// The pointer as the event system tracks it: positions in screen pixels (origin bottom-left),
// the objects it is over, pressing and dragging. Handlers receive it with every pointer event.
struct PointerEventData : BaseEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;  // since the previous pointer event
  Vector2 pressPosition;
  Vector2 scrollDelta;

  Ref<GameObject> pointerEnter;     // the object the pointer is over (its hit)
  Ref<GameObject> pointerPress;     // the object that took the press (a down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;  // the hit and its ancestors that received enter

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;  // unscaled time of the last click

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

// A navigation move (arrow keys) sent to the selected object.
struct AxisEventData : BaseEventData {
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
