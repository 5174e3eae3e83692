#include "game/tween/stween_size_y.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenSizeY::Awake() { Find(); }

void STweenSizeY::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

engine::RectTransform* STweenSizeY::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenSizeY::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenSizeY::PlayTween() {
  STweenBase::PlayTween();
  Find();
  if (!rect_) {
    engine::Log::Error("STWeenSizeX must with RectTransform component");
    tweenValue = {};
  }
}

void STweenSizeY::UpdateValue(float value) {
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  engine::Vector2 size = rect->sizeDelta();
  size.y = value;
  rect->SetSizeDelta(size);
}
