#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "game/app/run.h"
#include "game/battle/own_tweens.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

// The number that pops up over a hit unit, on the main screen's effect layer: red over
// enemies, white over allies. It lives 1.5 s.
class DamageText : public engine::Behaviour {
 public:
  static constexpr float LIFT = 1.2f;         // world units above the unit
  static constexpr float TILT = 25.0f;        // degrees either way
  static constexpr float JITTER = 20.0f;      // screen units either way
  static constexpr float POP_TIME = 0.5f;
  static constexpr float RISE = 100.0f;       // screen units
  static constexpr float RISE_TIME = 1.0f;

  engine::Text* textDamage = nullptr;
  engine::Text* textShadow = nullptr;  // an optional dark copy under the number
  engine::CanvasGroup* cgDamage = nullptr;
  engine::RectTransform* rtDamage = nullptr;  // fetched on first use
  RunRef runDamage;

  void Show(engine::Vector3 pos, int damage, eUnitTeamType team);
  engine::RectTransform* Rect();

 private:
  // The tweens Show starts, in making order: pop, fade in, then rise and fade out. No other
  // code tweens the number.
  OwnTweens<4> tweens_;
  // What Tweens::Kill(gameObject()) does to the last showing's tweens.
  void EndTweens();
};
