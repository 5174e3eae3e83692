/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * input becomes a 0..1 fraction in UpdateDrag, which SetNormalizedValue scales to the range; value
 * changes then go through Set, which clamps, redraws and optionally notifies. Range and rounding
 * setters send the current value through Set again, so it stays consistent with them.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
  return (d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft) ? 0 : 1;
}
}  // namespace

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse order, so they are sorted before clamping.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  // NaN compares unequal to everything, so it would slip past the equality test in Set and raise
  // the event every time.
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value_) {
    // The value may be the same while the range has changed: 5 moves from the middle to a quarter
    // when the maximum goes from 10 to 20.
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(v);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range has no meaningful fraction, so it shows as empty.
  if (minValue_ == maxValue_) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(v)); }

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = AxisOf(direction_);
  float n = normalizedValue();
  if (RectTransform* f = fillRect_.get()) {
    Vector2 mn{0, 0}, mx{1, 1};
    // At 0.3 the fill spans 0..0.3, or 0.7..1 when reversed.
    if (Reversed(direction_))
      (axis == 0 ? mn.x : mn.y) = 1.0f - n;
    else
      (axis == 0 ? mx.x : mx.y) = n;
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect_.get()) {
    Vector2 mn{0, 0}, mx{1, 1};
    // Both anchors meet at this point along the axis and stay stretched across the other one.
    float p = Reversed(direction_) ? 1.0f - n : n;
    if (axis == 0)
      mn.x = mx.x = p;
    else
      mn.y = mx.y = p;
    h->SetAnchors(mn, mx);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // Anchors are relative to the parent, so the handle's parent is the area in which the pointer
  // must be measured. The fill's parent and then the slider itself stand in for it.
  if (RectTransform* h = handleRect_.get()) area = ComponentCast<RectTransform>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect_.get()) area = ComponentCast<RectTransform>(f->parent());
  if (!area) area = ComponentCast<RectTransform>(transform());
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
          area, e.position, Canvas::EventCameraOf(*this), local))
    return;
  Rect r = area->rect();
  int axis = AxisOf(direction_);
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  // Subtracting the rectangle's origin allows for its pivot: with r.x at -100 and a width of 200,
  // a local x of 50 gives 0.75, or 0.25 when reversed.
  float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
  t = Mathf::Clamp01(t);
  SetNormalizedValue(Reversed(direction_) ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsActive() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsActive() && IsInteractable()) UpdateDrag(e);
}

// Lets the handle follow the pointer from the first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the value into range and draws it without raising the change event.
  Set(value_, false);
}

}  // namespace engine
