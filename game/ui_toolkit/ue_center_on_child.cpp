/*
 * Turns a finished drag, or a direct call, into one coroutine that moves the scroll view's
 * normalised position to a page. Requests meet in SnapTo, which replaces the running snap;
 * SnapRoutine then settles the page, updates currentTarget and lastTarget, announces the change
 * and moves the view. Init has to run first, because without its itemCount the routine only logs
 * an error.
 */
#include "game/ui_toolkit/ue_center_on_child.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/screen.h"
#include "engine/ui/event_data.h"
#include "engine/ui/scroll_rect.h"
#include "game/ui_toolkit/ue_indicator.h"

void UECenterOnChild::Init() {
  minDragDistance = static_cast<float>(engine::Screen::width()) * 0.25f;
  if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
  // This count is a snapshot: pages added later are not snapped to until Init runs again, though
  // GetItemCount reads the container live.
  if (itemContainer) itemCount = itemContainer->childCount();
  if (indicator) indicator->Init(this);
}

int UECenterOnChild::GetItemCount() const {
  return itemContainer ? itemContainer->childCount() : 0;
}

float UECenterOnChild::Position() const {
  return direction == SnapDirection::Horizontal ? scrollRect->horizontalNormalizedPosition()
                                                : scrollRect->verticalNormalizedPosition();
}

void UECenterOnChild::SetPosition(float value) {
  if (direction == SnapDirection::Horizontal)
    scrollRect->SetHorizontalNormalizedPosition(value);
  else
    scrollRect->SetVerticalNormalizedPosition(value);
}

float UECenterOnChild::PointerCoordinate(const engine::PointerEventData& eventData) const {
  return direction == SnapDirection::Horizontal ? eventData.position.x : eventData.position.y;
}

void UECenterOnChild::OnBeginDrag(engine::PointerEventData& eventData) {
  StopSnap();
  dragStartPoint = PointerCoordinate(eventData);
}

void UECenterOnChild::OnEndDrag(engine::PointerEventData& eventData) {
  // Positive when the pointer moved towards smaller coordinates. On a 1600 pixel wide screen the
  // threshold is 400, so a drag from 800 to 300 gives 500 and moves on.
  const float diff = dragStartPoint - PointerCoordinate(eventData);
  if (std::fabs(diff) >= minDragDistance) {
    if (diff > 0.0f)
      MoveNext();
    else
      MovePrevious();
  } else {
    SnapTo(-1);
  }
}

void UECenterOnChild::MoveNext() {
  if (currentTarget < itemCount - 1) SnapTo(currentTarget + 1);
}

void UECenterOnChild::MovePrevious() {
  if (currentTarget != 0) SnapTo(currentTarget - 1);
}

void UECenterOnChild::StopSnap() {
  if (snap_.IsRunning()) StopCoroutine(snap_);
  snap_ = {};
}

void UECenterOnChild::SnapTo(int target) {
  // A new snap replaces the one under way rather than fighting it frame by frame.
  StopSnap();
  // While inactive the request is dropped before the routine runs, so currentTarget stays as it
  // was.
  if (!isActiveAndEnabled()) return;
  snap_ = StartCoroutine(SnapRoutine(target));
}

engine::Coroutine UECenterOnChild::SnapRoutine(int target) {
  if (!scrollRect) {
    engine::Log::Error("Scroll Rect can not be null");
    co_return;
  }
  if (itemCount == 0) {
    engine::Log::Error("Item count can not be zero");
    co_return;
  }
  const float start = Position();
  // A single page has no second position to divide the travel by: it stays where it is.
  const float step = itemCount > 1 ? 1.0f / static_cast<float>(itemCount - 1) : 0.0f;
  // With 5 pages step is 0.25, so a position of 0.6 gives 2.4 and rounds to page 2. The max covers
  // a view pulled below 0.
  if (target == -1) target = step > 0.0f ? std::max(0, engine::Mathf::RoundToInt(start / step)) : 0;
  // Snapping back to the current page announces nothing but still moves the view below.
  if (target != currentTarget) {
    const int previous = currentTarget;
    lastTarget = currentTarget;
    currentTarget = target;
    if (onChange) onChange(target, previous);
  }
  if (step <= 0.0f) co_return;

  const float end = step * static_cast<float>(target);
  // Without a speed the view jumps straight to the page.
  const float duration = speed > 0.0f ? std::fabs((end - start) / speed) : 0.0f;
  float t = 0.0f;
  do {
    // The cap makes the last pass evaluate the curve at exactly 1, which also ends the loop. From
    // 0.25 to 0.5 at speed 2 the duration is 0.125 s.
    t = duration > 0.0f ? std::min(1.0f, t + engine::Time::deltaTime() / duration) : 1.0f;
    if (!scrollRect) co_return;
    // The drag's leftover velocity would carry the view on past the page once the snap is done.
    scrollRect->StopMovement();
    SetPosition(start + (end - start) * curve.Evaluate(t));
    co_await engine::WaitForEndOfFrame{};
  } while (t < 1.0f);
}
