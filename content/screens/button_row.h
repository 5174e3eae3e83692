#pragma once

#include "engine/core/behaviour.h"

// Lays the active children of its rectangle out in a centred row, `spacing` apart, so a dialog
// with one button shows it in the middle and one with two shows them side by side. With
// `columns` above 0 a row holds at most that many and the rows stack downwards `rowSpacing`
// apart, the whole block centred (a reward list of any length).
class ButtonRow : public engine::Behaviour {
 public:
  float spacing = 40.0f;
  int columns = 0;
  float rowSpacing = 30.0f;

 protected:
  void LateUpdate() override;
};
