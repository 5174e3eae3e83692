#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/tween/stween.h"

// Begins or restores several tween components at once, in array order.
class STweenGroup : public STween {
 public:
  std::vector<engine::Ref<STween>> stweens;

  void Begin() override;
  void Restore() override;

 private:
  bool busy_ = false;  // a group listed inside itself is begun once, not forever
};
