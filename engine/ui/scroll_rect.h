#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

// A scroll view: the content rectangle moves inside the viewport (the viewport rectangle, or
// the scroll view's own when none is set) by dragging, by the wheel and by code. After a drag
// the content keeps moving with its release velocity, slowing by decelerationRate per second
// (inertia); past the edges it springs back (Elastic), stops (Clamped) or goes on
// (Unrestricted). Everything runs on unscaled time, so it scrolls at time scale 0 too.
//
// The normalised position is 0..1 along each axis: horizontally 0 shows the content's left
// edge, 1 its right; vertically 0 shows the bottom, 1 the top. onValueChanged is raised with
// the normalised position whenever the content moves.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  using ScrollRectEvent = UIEvent<Vector2>;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* c);
  RectTransform* viewport() const { return viewport_.get(); }
  void SetViewport(RectTransform* v);
  // The viewport, or this object's own rectangle.
  RectTransform* viewRect() const;

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType t) { movementType_ = t; }
  // Seconds-ish stiffness of the spring back (smaller is snappier).
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  // The share of velocity left after one second.
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  ScrollRectEvent& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  // Applies velocity, elasticity and value-change notification for one step (LateUpdate calls
  // it with the unscaled frame time).
  void Step(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedAxis(float value, int axis);
  float NormalizedAxis(int axis) const;
  void NotifyIfMoved();
  static float RubberDelta(float overStretching, float viewSize);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 40.0f;  // content units per wheel step

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  bool hasPrevPosition_ = false;
  ScrollRectEvent onValueChanged_;
};

}  // namespace engine
