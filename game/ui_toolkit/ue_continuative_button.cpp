#include "game/ui_toolkit/ue_continuative_button.h"

#include <algorithm>

void UEContinuativeButton::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  clickRate = MAX_CLICK_RATE;
  curClickRate = MAX_CLICK_RATE;
  onPressed = true;
}

void UEContinuativeButton::OnPointerUp(engine::PointerEventData& eventData) {
  engine::Button::OnPointerUp(eventData);
  onPressed = false;
}

void UEContinuativeButton::OnPointerExit(engine::PointerEventData& eventData) {
  engine::Button::OnPointerExit(eventData);
  onPressed = false;
}

void UEContinuativeButton::OnPointerClick(engine::PointerEventData&) {}

void UEContinuativeButton::OnDisable() {
  engine::Button::OnDisable();
  onPressed = false;
}

void UEContinuativeButton::Update() {
  engine::Button::Update();
  if (!onPressed) return;
  if (curClickRate != clickRate) {
    curClickRate += 1.0f;
    return;
  }
  // A repeat raises the click as a press does: while the button may not be used (not
  // interactable, or under a group that blocks interaction) the hold goes on silently.
  Press();
  clickRate = std::max(clickRate - 2.0f, MIN_CLICK_RATE);
  curClickRate = 0.0f;
}
