#include "game/tween/stween_size.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

void STweenSize::Awake() { Find(); }

void STweenSize::Find() {
  rect_ = dynamic_cast<engine::RectTransform*>(transform());
  found_ = true;
}

engine::RectTransform* STweenSize::Rect() {
  if (!found_) Find();
  return rect_.get();
}

void STweenSize::Restore() {
  STweenBase::Restore();
  UpdateValue(start);
}

void STweenSize::PlayTween() {
  STweenBase::PlayTween();
  Find();
  if (!rect_) {
    engine::Log::Error("STWeenSizeX must with RectTransform component");
    tweenValue = {};
  }
}

void STweenSize::UpdateValue(engine::Vector2 value) {
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  rect->SetSizeDelta(value);
}
