#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

class STweenAlpha;

// One page dot: its lit image fades in when the page is shown and out when it is left.
class UEIndicatorItem : public engine::Behaviour {
 public:
  void OnOff(bool on);

  engine::Ref<STweenAlpha> onImage;
};
