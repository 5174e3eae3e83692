/*
 * Fills the two-button dialog and turns a click or the back key into one of its two actions.
 * SetData sets the texts, shows the buttons that have a label and stores the actions. The click
 * handlers ask the manager to hide the dialog and then run the stored action; once the dialog is
 * closing they do nothing.
 */
#include "game/screens/popup_common.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/screens/popup_manager.h"

namespace {

void SetButton(engine::GameObject* button, engine::Text* label, const std::string& text) {
  // An empty text leaves the old label in place, which does not show because the next line hides
  // the button.
  if (label && !text.empty()) label->SetText(text);
  if (button) button->SetActive(!text.empty());
}

// Runs a copy: the action may fill this dialog anew, replacing the member while it runs.
void Invoke(const std::function<void()>& action) {
  if (!action) return;
  std::function<void()> copy = action;
  copy();
}

}  // namespace

void PopupCommon::SetData(const std::string& title, const std::string& message,
                          const std::string& confirm, const std::string& cancel,
                          std::function<void()> callbackConfirm,
                          std::function<void()> callbackCancel) {
  if (textTitle) textTitle->SetText(title);
  if (textMsg) textMsg->SetText(message);
  SetButton(goConfirm, textConfirm, confirm);
  SetButton(goCancel, textCancel, cancel);
  // Both actions are replaced even when null, so one left from an earlier filling cannot run.
  actionConfim = std::move(callbackConfirm);
  actionCancel = std::move(callbackCancel);
}

void PopupCommon::SetNetworkErrorData(const std::string& message, const std::string& confirm,
                                      const std::string& cancel,
                                      std::function<void()> callbackConfirm,
                                      std::function<void()> callbackCancel) {
  SetData(NETWORK_ERROR_TITLE, message, confirm, cancel, std::move(callbackConfirm),
          std::move(callbackCancel));
}

void PopupCommon::OnClickConfirm() {
  // A closing dialog has been answered already.
  if (!IsShown()) return;
  // The manager hides by type. If the action ran first and opened another Common dialog, this call
  // would be aimed at that one.
  PopupManager::Hide(ePopupType::Common);
  Invoke(actionConfim);
}

void PopupCommon::OnClickCancel() {
  if (!IsShown()) return;
  PopupManager::Hide(ePopupType::Common);
  Invoke(actionCancel);
}

void PopupCommon::OnBackKey() {
  // SetButton leaves the cancel button active just when it was given a label, so its state tells
  // whether cancelling was offered.
  if (goCancel && goCancel->activeSelf()) OnClickCancel();
}
