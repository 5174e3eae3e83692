#pragma once

#include "engine/ui/button.h"

// A button that fires while it is held: at once, then faster and faster. The intervals are
// counted in frames (11, 9, 7, 5, 3, then every 2), not in time.
class UEContinuativeButton : public engine::Button {
 public:
  static constexpr float MAX_CLICK_RATE = 12.0f;
  static constexpr float MIN_CLICK_RATE = 1.0f;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  // The release fires no extra click.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool isPressed() const { return onPressed; }

 protected:
  void OnDisable() override;
  void Update() override;

 private:
  bool onPressed = false;
  float clickRate = MAX_CLICK_RATE;     // frames between repeats
  float curClickRate = MAX_CLICK_RATE;  // frames counted since the last repeat
};
