#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/stween_base.h"

// The tween components that treat an interface rectangle differently from a plain object. The
// rectangle is looked up when the component wakes and again on every play (a template may turn
// the transform into a rectangle after the component was added), and at the first write when
// the component is played before it ever woke. The size components work only on a rectangle
// and say so when played on anything else.
template <class T>
class STweenRectBase : public STweenBase<T> {
 public:
  explicit STweenRectBase(bool requiresRect = false) : requiresRect_(requiresRect) {}

  void PlayTween() override {
    STweenBase<T>::PlayTween();
    FindRect();
    if (requiresRect_ && !rect_) {
      engine::Log::Error("STWeenSizeX must with RectTransform component");
      this->tweenValue = {};  // nothing to animate
    }
  }

 protected:
  void Awake() override { FindRect(); }

  engine::RectTransform* Rect() {
    if (!found_) FindRect();
    return rect_.get();
  }
  void FindRect() {
    rect_ = dynamic_cast<engine::RectTransform*>(this->transform());
    found_ = true;
  }

 private:
  engine::Ref<engine::RectTransform> rect_;
  bool found_ = false;
  bool requiresRect_;
};
