#include "game/tween/stween_position.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenPosition::Awake() { Find(); }

void STweenPosition::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

// Looked up on waking and on every play, and at the first write when played before waking.
engine::RectTransform* STweenPosition::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenPosition::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenPosition::PlayTween() {
  STweenBase::PlayTween();
  Find();
}

void STweenPosition::UpdateValue(engine::Vector3 value) {
  if (engine::RectTransform* rect = Rect()) {
    rect->SetAnchoredPosition3D(value);
  } else {
    transform()->SetLocalPosition(value);
  }
}
