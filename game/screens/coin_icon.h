#pragma once

#include "engine/core/behaviour.h"

// The coin icon of the top bar, where flying coins land: it gives a short bump for every coin
// that pays in.
class CoinIcon : public engine::Behaviour {
 public:
  static constexpr float BUMP_SCALE = 1.25f;
  static constexpr float BUMP_TIME = 0.15f;

  void Bump();
};
