#include "game/tween/stween_position_x.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenPositionX::Awake() { Find(); }

void STweenPositionX::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

// Looked up on waking and on every play, and at the first write when played before waking.
engine::RectTransform* STweenPositionX::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenPositionX::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenPositionX::PlayTween() {
  STweenBase::PlayTween();
  Find();
}

void STweenPositionX::UpdateValue(float value) {
  if (engine::RectTransform* rect = Rect()) {
    engine::Vector2 p = rect->anchoredPosition();
    p.x = value;
    rect->SetAnchoredPosition(p);
  } else {
    engine::Vector3 p = transform()->localPosition();
    p.x = value;
    transform()->SetLocalPosition(p);
  }
}

float STweenPositionX::FrameTime() const {
  return unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::smoothDeltaTime();
}
