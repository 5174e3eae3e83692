#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector.h"
#include "game/battle/hop.h"
#include "game/battle/own_tweens.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// A coin dropped by a dying unit: it bursts out, bounces on the ground, rests a moment and flies
// into the coin counter of the top bar, where it pays a wave-dependent amount. The bounce is a
// hop of the coin picture above the coin's own position, which drifts by random jump powers.
class CoinEffect : public engine::Behaviour, public Hop {
 public:
  // Each bounce starts rising at 0.5 and slows by 1 per second.
  CoinEffect() : Hop{0.5f, 1.0f} {}

  static constexpr float JUMP_POWER_X_RANDOM_VALUE = 0.05f;
  static constexpr float JUMP_POWER_Y_RANDOM_VALUE = 0.01f;
  static constexpr float COIN_SCALE = 0.2f;
  static constexpr float FLY_UP = 0.3f;
  static constexpr float FLY_UP_TIME = 0.6f;
  static constexpr float FLY_TO_COUNTER_TIME = 0.3f;

  engine::Transform* trBody = nullptr;    // the coin picture; its local y is the height
  engine::Transform* trShadow = nullptr;  // shrinks as the coin rises

  // Starts a coin at that world position.
  void Show(engine::Vector3 pos);

  // What one coin pays at the live wave: trunc(add_wave_coin_rate × floor(wave ÷
  // wave_per_coin) + 100).
  static int64_t CoinValue();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Coroutine Drop();
  void UpdateShadow();
  void PayOut();
  engine::SpriteRenderer* picture_ = nullptr;
  // The flight up, then the flight to the counter (both tween the coin's own transform); no
  // other code tweens a coin.
  OwnTweens<2> tweens_;
};
