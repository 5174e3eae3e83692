#pragma once

#include <string>

#include "engine/core/behaviour.h"

// The marker every pooled instance carries: which pool it belongs to and whether it is idle.
class PoolObject : public engine::Behaviour {
 public:
  std::string poolName;
  bool isPooled = false;

  // Gives the object back to its pool now.
  virtual void ReturnObject();
  // A particle effect on the object has finished: the object goes back to its pool.
  virtual void OnParticleSystemStopped();
};
