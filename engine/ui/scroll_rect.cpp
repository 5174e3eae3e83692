/*
 * Moves a content rectangle inside a view and keeps it within the edges as the movement type
 * demands. Drag and wheel handlers compute a wanted anchored position, CalculateOffset measures
 * how far that would uncover an edge, and SetContentAnchoredPosition applies the result on the
 * enabled axes. Step, run in LateUpdate, handles the motion that no pointer drives: spring back
 * and coasting from velocity_. It also samples velocity_ during a drag and ends by comparing
 * positions to raise the change event, so prevPosition_ serves both purposes.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// The spring of a critically damped follow (as for camera smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x), which stays between 0 and 1 for any non-negative x, so
  // long frames do not make the spring blow up.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step has reached or passed the target. The result then snaps to the target, and
  // because out is assigned first, the velocity becomes zero.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }
}  // namespace

void ScrollRect::SetContent(RectTransform* c) {
  content_ = c;
  // The old content's position means nothing for the new one, so the next notification only
  // records a baseline.
  hasPrevPosition_ = false;
}

void ScrollRect::SetViewport(RectTransform* v) { viewport_ = v; }

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.get()) return v;
  return ComponentCast<RectTransform>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = viewRect();
  if (!v) return {};
  Rect r = v->rect();
  return {r.min(), r.max()};
}

// The content's world corners are brought into the view's local space, so that both bounds can be
// compared directly even when the content is scaled or rotated.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content_.get();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  Vector3 w[4];
  c->GetWorldCorners(w);
  v->SyncLayout();
  // Inverted extremes, so the first corner replaces both.
  Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
  for (auto& p : w) {
    Vector3 l = v->InverseTransformPoint(p);
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Bounds view = ViewBounds();
  Vector2 size = mx - mn, centre = (mn + mx) * 0.5f, pivot = c->pivot();
  Vector2 excess = view.size() - size;
  if (excess.x > 0) {
    // Content spanning 0..100 with pivot 0 in a view 300 wide has an excess of 200: the centre
    // goes from 50 to 150 and the bounds become 0..300, holding the left edge in place.
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = view.size().x;
  }
  if (excess.y > 0) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = view.size().y;
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add after moving by delta so that the content covers the view again,
// or zero if it still does. For a view of 0..300 and content of 0..500, a delta of 20 puts the
// left edge at 20 and yields -20. ContentBounds is padded to at least the view's size, so rounding
// aside only one edge per axis can be uncovered.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), content = ContentBounds();
  Vector2 mn = content.min, mx = content.max;
  if (horizontal_) {
    mn.x += delta.x;
    mx.x += delta.x;
    if (mn.x > view.min.x)
      offset.x = view.min.x - mn.x;
    else if (mx.x < view.max.x)
      offset.x = view.max.x - mx.x;
  }
  if (vertical_) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (mx.y < view.max.y)
      offset.y = view.max.y - mx.y;
    else if (mn.y > view.min.y)
      offset.y = view.min.y - mn.y;
  }
  return offset;
}

// Turns an overshoot into a damped one that approaches viewSize but does not reach it. An
// overshoot of 100 in a view of 200 gives about 43. The sign of over is kept.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / ((std::fabs(over) * 0.55f / viewSize) + 1.0f)) * viewSize *
         (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // A disabled axis keeps its current position whatever the caller computed.
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (!(p == cur)) c->SetAnchoredPosition(p);
}

float ScrollRect::NormalizedAxis(int axis) const {
  Bounds view = ViewBounds(), content = ContentBounds();
  float cs = Axis(content.size(), axis), vs = Axis(view.size(), axis);
  float cmin = Axis(content.min, axis), vmin = Axis(view.min, axis);
  // With nothing hidden the division below would be by zero, so the answer is just 1 or 0,
  // depending on whether the content's lower edge lies below the view's.
  if (cs <= vs + 1e-4f) return vmin > cmin + 1e-4f ? 1.0f : 0.0f;
  // For a view of 0..300 and content of -50..450, this is 50 / 200 = 0.25. It leaves the 0..1
  // range while the content is pulled past an edge.
  return (vmin - cmin) / (cs - vs);
}

// The inverse of NormalizedAxis: with 200 units hidden, a value of 0.25 puts the content's lower
// edge 50 below the view's. The value is not clamped, and the axis moves even if scrolling on it
// is disabled.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = Axis(content.size(), axis) - Axis(view.size(), axis);
  float targetMin = Axis(view.min, axis) - value * hidden;
  Vector2 ap = c->anchoredPosition();
  float next = Axis(ap, axis) + targetMin - Axis(content.min, axis);
  if (std::fabs(next - Axis(ap, axis)) > 0.01f) {
    SetAxis(ap, axis, next);
    c->SetAnchoredPosition(ap);
    // Without this, leftover coasting would carry the content away from the position just set.
    SetAxis(velocity_, axis, 0.0f);
  }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          viewRect(), e.position, Canvas::EventCameraOf(*this), local))
    return;
  // OnDrag works from this pair of start points instead of adding up per-event movement, so errors
  // do not accumulate and the content stays under the pointer.
  pointerStartLocal_ = local;
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          viewRect(), e.position, Canvas::EventCameraOf(*this), local))
    return;
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // CalculateOffset measures from where the content is now, so it needs the difference from the
  // current position, not from the drag's start.
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  // The offset has already put the content back at the edge; Elastic then lets part of the
  // overshoot through. Pulled 100 too far in a view of 200, the offset is -100 and the content
  // rests about 43 past the edge.
  if (movementType_ == MovementType::Elastic) {
    Bounds view = ViewBounds();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  Vector2 delta = e.scrollDelta;
  // A wheel step up shows what is above: the content moves down.
  delta.y = -delta.y;
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  // With one scrolling axis the larger wheel component drives it, so a plain vertical wheel also
  // moves a horizontal list: a step of (0, 1) becomes -1 on x, or 40 units left at the default
  // sensitivity.
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Only Clamped is limited here; Elastic content may pass the edge and is pulled back by Step.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() { hasPrevPosition_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
  RectTransform* c = content_.get();
  if (!c) return;
  // A zero step would divide by zero in the velocity sample, so motion is skipped, but a move made
  // by code is still reported below.
  if (dt > 0.0f) {
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float v = Axis(velocity_, axis);
        float off = Axis(offset, axis);
        // The spring takes over an axis that is out of bounds, even with inertia off; the other
        // axis can go on coasting.
        if (movementType_ == MovementType::Elastic && off != 0.0f) {
          float p = SmoothDamp(Axis(position, axis), Axis(position, axis) + off, v, elasticity_, dt);
          if (std::fabs(v) < 1.0f) v = 0.0f;
          SetAxis(position, axis, p);
        } else if (inertia_) {
          // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
          // of 1000 is 135 after one second. Speeds under 1 are cut to zero, as the decay alone
          // would not end.
          v *= std::pow(decelerationRate_, dt);
          if (std::fabs(v) < 1.0f) v = 0.0f;
          SetAxis(position, axis, Axis(position, axis) + v * dt);
        } else {
          v = 0.0f;
        }
        SetAxis(velocity_, axis, v);
      }
      if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    // Blends towards the speed of the latest step, by 20% for a step of 0.02 seconds, so the
    // release velocity is not decided by one uneven frame.
    if (dragging_ && inertia_ && hasPrevPosition_) {
      Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::LerpUnclamped(velocity_, v, std::min(1.0f, dt * 10.0f));
    }
  }
  // Must come after the velocity sample, which needs prevPosition_ to still hold the previous
  // step's position.
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (hasPrevPosition_ && p == prevPosition_) return;
  bool first = !hasPrevPosition_;
  prevPosition_ = p;
  hasPrevPosition_ = true;
  if (!first) onValueChanged_.Invoke(normalizedPosition());
}

}  // namespace engine
