#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "engine/tweening/tweens.h"
#include "game/app/run.h"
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
  // The tweens Show starts (pop, fade in, rise, fade out). No other code tweens this object,
  // so when none of them runs, killing the object's tweens would find nothing: that search
  // over every running tween is left out then.
  engine::Tween tweens_[4];
  bool AnyTweenRunning() const;
};
