#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The "{0} DAY" banner shown before each wave and the two team-strength gauges.
class ReadyUI : public engine::Behaviour {
 public:
  static constexpr float LINE_ANI_DURATION = 0.6f;
  static constexpr float DAY_ANI_DURATION = 0.3f;
  static constexpr float DAY_HOLD = 2.0f;
  static constexpr float DAY_SHOWN_Y = 220.0f;
  static constexpr float DAY_PARKED_Y = 295.0f;
  static constexpr float DAY_PARKED_SCALE = 0.5f;

  engine::Text* textDay = nullptr;
  engine::CanvasGroup* cgDay = nullptr;
  engine::RectTransform* rtLine = nullptr;
  engine::Image* imageAllyGauge = nullptr;  // filled 0..1
  engine::Image* imageEnemyGauge = nullptr;
  engine::GameObject* goAllyGauge = nullptr;
  engine::GameObject* goEnemyGauge = nullptr;
  bool isReady = false;

  // Shows the banner with the live wave number; ReadyComplete turns true about 2.6 s later.
  void ShowDay();
  bool ReadyComplete() const { return isReady; }
  void ShowAllyGague(float current, float max);
  void ShowEnemyGague(float current, float max);

 private:
  engine::Coroutine DaySequence();
  void ShowGauges(bool show);
};
