#pragma once

#include "engine/core/behaviour.h"

namespace engine {

// Clips its subtree to its rectangle (drawing and pointer hits). The object's own graphic is
// drawn only with showMaskGraphic. Clipping is rectangular: a turned mask clips to its
// on-screen bounding box.
class Mask : public Behaviour {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
