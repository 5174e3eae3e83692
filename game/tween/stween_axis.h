#pragma once

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tweening/tween_property.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/stween_base.h"
#include "game/tween/stween_rect_base.h"

// The single-axis tween components: each reads a vector of its object, sets one coordinate to
// the tweened value and writes the vector back; the other coordinates stay.

// Coordinate Axis of the anchored position of an interface rectangle, or of the local position
// of any other object. A rectangle has no anchored z: for Axis 2 it keeps its place (its
// anchored position is written back as it is).
template <int Axis>
class STweenPositionAxis : public STweenRectBase<float> {
 public:
  void UpdateValue(float value) override {
    if (engine::RectTransform* rect = this->Rect()) {
      engine::Vector2 p = rect->anchoredPosition();
      if constexpr (Axis < 2) engine::tween_property::Coord(p, Axis) = value;
      rect->SetAnchoredPosition(p);
    } else {
      engine::Vector3 p = this->transform()->localPosition();
      engine::tween_property::Coord(p, Axis) = value;
      this->transform()->SetLocalPosition(p);
    }
  }
};

// Coordinate Axis of the local scale.
template <int Axis>
class STweenScaleAxis : public STweenBase<float> {
 public:
  void UpdateValue(float value) override {
    engine::Vector3 s = this->transform()->localScale();
    engine::tween_property::Coord(s, Axis) = value;
    this->transform()->SetLocalScale(s);
  }
};

// Side Axis (0 width, 1 height) of an interface rectangle's size. Logs an error when played on
// an object that is not a rectangle.
template <int Axis>
class STweenSizeAxis : public STweenRectBase<float> {
 public:
  STweenSizeAxis() : STweenRectBase<float>(true) {}
  void UpdateValue(float value) override {
    engine::RectTransform* rect = this->Rect();
    if (!rect) return;
    engine::Vector2 size = rect->sizeDelta();
    engine::tween_property::Coord(size, Axis) = value;
    rect->SetSizeDelta(size);
  }
};

// On game time it follows the smoothed frame time.
class STweenPositionX : public STweenPositionAxis<0> {
 protected:
  float FrameTime() const override {
    return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::smoothDeltaTime();
  }
};
class STweenPositionY : public STweenPositionAxis<1> {};
class STweenPositionZ : public STweenPositionAxis<2> {};
class STweenScaleX : public STweenScaleAxis<0> {};
class STweenScaleY : public STweenScaleAxis<1> {};
class STweenSizeX : public STweenSizeAxis<0> {};
class STweenSizeY : public STweenSizeAxis<1> {};
