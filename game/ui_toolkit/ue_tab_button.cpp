/*
 * Selection is pushed in through SetSelected and shown at once; either object may be left unset.
 */
#include "game/ui_toolkit/ue_tab_button.h"

void UETabButton::SetSelected(bool selected) {
  isSelected = selected;
  UpdateUI();
}

void UETabButton::UpdateUI() {
  if (enabledObj) enabledObj->SetActive(isSelected);
  if (disabledObj) disabledObj->SetActive(!isSelected);
}

void UETabButton::OnPointerClick(engine::PointerEventData&) {
  onTab.Invoke(index);
}
