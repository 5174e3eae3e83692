#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/tweening/animation_curve.h"
#include "engine/ui/event_interfaces.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine

class UEIndicator;

enum class SnapDirection : int32_t { Horizontal = 0, Vertical = 1 };

// Makes a scroll view of equal pages (the children of itemContainer) page by page: after a
// drag it snaps to the next or previous page when the drag was long enough, otherwise back to
// the nearest page. Page i sits at normalised position i / (pages - 1) along the direction.
// Sits on the scroll view's object and takes its drag notifications.
class UECenterOnChild : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler {
 public:
  // (page now shown, page shown before), announced when a snap sets off.
  using OnChange = std::function<void(int current, int last)>;

  // Call once the pages exist.
  void Init();
  int GetItemCount() const;
  void MoveNext();
  void MovePrevious();
  // Snaps to a page; -1 snaps to the page nearest to the current position.
  void SnapTo(int target);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  int CurrentTarget() const { return currentTarget; }
  int LastTarget() const { return lastTarget; }
  bool IsSnapping() const { return snap_.IsRunning(); }

  // --- set by the template
  engine::Ref<engine::ScrollRect> scrollRect;  // empty: the one on this object, found by Init
  SnapDirection direction = SnapDirection::Horizontal;
  engine::Ref<engine::Transform> itemContainer;
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float speed = 2.0f;  // normalised position per second of game time
  OnChange onChange;
  engine::Ref<UEIndicator> indicator;
  float minDragDistance = 100.0f;  // screen pixels; Init makes it a quarter of the screen width

 private:
  float Position() const;
  void SetPosition(float value);
  float PointerCoordinate(const engine::PointerEventData& eventData) const;
  void StopSnap();
  engine::Coroutine SnapRoutine(int target);

  int currentTarget = 0;
  int lastTarget = 0;
  float dragStartPoint = 0.0f;
  int itemCount = 0;
  engine::CoroutineHandle snap_;
};
