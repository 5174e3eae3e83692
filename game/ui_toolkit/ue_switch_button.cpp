/*
 * Flips the state on a click and reports it before redrawing, so a listener's SetOnOff decides
 * what shows.
 */
#include "game/ui_toolkit/ue_switch_button.h"

void UESwitchButton::SetOnOff(bool onOff) {
  isOn = onOff;
  UpdateUI();
}

void UESwitchButton::UpdateUI() {
  if (enabledObj) enabledObj->SetActive(isOn);
  if (disabledObj) disabledObj->SetActive(!isOn);
}

void UESwitchButton::OnPointerClick(engine::PointerEventData&) {
  isOn = !isOn;
  onSwitch.Invoke(isOn);
  UpdateUI();
}
