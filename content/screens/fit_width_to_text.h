#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Text;
}

// Keeps its rectangle as wide as its text needs (plus padding, within limits): the notice's
// pill hugs a short message and grows for a long one.
class FitWidthToText : public engine::Behaviour {
 public:
  engine::Text* text = nullptr;
  float padding = 120.0f;
  float minWidth = 360.0f;
  float maxWidth = 1700.0f;

 protected:
  void LateUpdate() override;
};
