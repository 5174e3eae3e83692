#pragma once

#include <functional>
#include <string>

#include "game/screens/popup_base.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The managed two-button dialog: a title, a message, and a confirm and a cancel button, each
// shown only when it has a label. Every showing is a fresh copy: the dialog is destroyed when
// its fade-out ends. Open it with PopupManager::Show(ePopupType::Common), then fill it through
// PopupManager::GetPopup<PopupCommon>()->SetData(...).
class PopupCommon : public PopupBase {
 public:
  static constexpr const char* NETWORK_ERROR_TITLE = "Network Error!";

  engine::Text* textTitle = nullptr;
  engine::Text* textMsg = nullptr;
  engine::Text* textConfirm = nullptr;
  engine::Text* textCancel = nullptr;
  engine::GameObject* goConfirm = nullptr;
  engine::GameObject* goCancel = nullptr;
  std::function<void()> actionConfim;
  std::function<void()> actionCancel;

  // An empty button text hides that button.
  void SetData(const std::string& title, const std::string& message, const std::string& confirm,
               const std::string& cancel, std::function<void()> callbackConfirm = nullptr,
               std::function<void()> callbackCancel = nullptr);
  void SetNetworkErrorData(const std::string& message, const std::string& confirm,
                           const std::string& cancel,
                           std::function<void()> callbackConfirm = nullptr,
                           std::function<void()> callbackCancel = nullptr);
  // Hide the dialog first, then run the button's action (which may open another dialog).
  void OnClickConfirm();
  void OnClickCancel();

  bool DestroyedOnHide() const override { return true; }
  // The back key answers "cancel" when the dialog offers it; a dialog that only confirms waits
  // for its answer.
  void OnBackKey() override;
};
