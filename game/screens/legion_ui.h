#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class RectTransform;
}

// A panel that slides up into view and back down below the screen's edge.
class LegionUI : public engine::Behaviour {
 public:
  static constexpr float HIDE_CONTENT_POS_Y = -200.0f;
  static constexpr float SLIDE_TIME = 0.3f;

  engine::RectTransform* rtContnet = nullptr;

  void Show();
  void OnClickHide();
};
