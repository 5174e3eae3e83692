#include "game/tween/stween_size_x.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenSizeX::Awake() { Find(); }

void STweenSizeX::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

engine::RectTransform* STweenSizeX::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenSizeX::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenSizeX::PlayTween() {
  STweenBase::PlayTween();
  Find();
  if (!rect_) {
    engine::Log::Error("STWeenSizeX must with RectTransform component");
    tweenValue = {};
  }
}

void STweenSizeX::UpdateValue(float value) {
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  engine::Vector2 size = rect->sizeDelta();
  size.x = value;
  rect->SetSizeDelta(size);
}
