#pragma once

#include "engine/core/behaviour.h"
#include "engine/tweening/tweens.h"

// The coin icon of the top bar, where flying coins land: it gives a short bump for every coin
// that pays in.
class CoinIcon : public engine::Behaviour {
 public:
  static constexpr float BUMP_SCALE = 1.25f;
  static constexpr float BUMP_TIME = 0.15f;

  void Bump();

 private:
  // The last bump: the only tween on the icon's transform, so ending it is what killing the
  // transform's tweens does, without that kill's walk over every running tween.
  engine::Tween bump_;
};
