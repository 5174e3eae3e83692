#pragma once

#include "engine/core/behaviour.h"

// Lays the active children of its rectangle out in a centred row, `spacing` apart, so a dialog
// with one button shows it in the middle and one with two shows them side by side.
class ButtonRow : public engine::Behaviour {
 public:
  float spacing = 40.0f;

 protected:
  void LateUpdate() override;
};
