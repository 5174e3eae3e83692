#pragma once

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/stween_base.h"

// The tween components that treat an interface rectangle differently from a plain object. The
// rectangle is the object's transform as it is at each write, so a transform that became a
// rectangle after the component was added is followed. The size components work only on a
// rectangle and say so when played on anything else.
template <class T>
class STweenRectBase : public STweenBase<T> {
 public:
  explicit STweenRectBase(bool requiresRect = false) : requiresRect_(requiresRect) {}

  void PlayTween() override {
    STweenBase<T>::PlayTween();
    if (requiresRect_ && !Rect()) {
      engine::Log::Error("STWeenSizeX must with RectTransform component");
      this->tweenValue = {};  // nothing to animate
    }
  }

 protected:
  engine::RectTransform* Rect() const { return engine::RectTransform::Of(this->transform()); }

 private:
  bool requiresRect_;
};
