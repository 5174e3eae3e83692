#include "game/tween/stween_position_y.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenPositionY::Awake() { Find(); }

void STweenPositionY::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

// Looked up on waking and on every play, and at the first write when played before waking.
engine::RectTransform* STweenPositionY::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenPositionY::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenPositionY::PlayTween() {
  STweenBase::PlayTween();
  Find();
}

void STweenPositionY::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    engine::Vector2 p = rect->anchoredPosition();
    p.y = value;
    rect->SetAnchoredPosition(p);
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.y = value;
    transform()->SetLocalPosition(p);
  }
}
