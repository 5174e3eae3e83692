#include "game/tween/stween_position_z.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenPositionZ::Awake() { Find(); }

void STweenPositionZ::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

// Looked up on waking and on every play, and at the first write when played before waking.
engine::RectTransform* STweenPositionZ::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenPositionZ::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenPositionZ::PlayTween() {
  STweenBase::PlayTween();
  Find();
}

void STweenPositionZ::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    rect->SetAnchoredPosition(rect->anchoredPosition());
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.z = value;
    transform()->SetLocalPosition(p);
  }
}
