#pragma once

#include "engine/core/behaviour.h"

// Base of the ready-made tween components: something that can be begun (played from its start)
// and restored (put back to its start value).
class STween : public engine::Behaviour {
 public:
  virtual void Begin() {}
  virtual void Restore() {}
};
