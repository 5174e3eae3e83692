#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/screens/ue_popup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The self-contained message dialog: a message with up to two buttons and, when the player may
// dismiss it without answering, a close button (the dark background and the back key then close
// it too). Every ShowPop makes a new dialog, which destroys itself once it has closed.
class MessagePop : public UEPopup {
 public:
  using DelOnClickButton = std::function<void()>;
  static constexpr const char* PATH = "Prefabs/UI/Popups/MessagePop";

  engine::Text* titleText = nullptr;
  engine::Text* messageText = nullptr;
  engine::Text* button1Text = nullptr;
  engine::Text* button2Text = nullptr;
  engine::GameObject* button1Object = nullptr;
  engine::GameObject* button2Object = nullptr;
  engine::GameObject* clostBtnObj = nullptr;
  engine::GameObject* goTitle = nullptr;  // the title band, shown while the title has a text
  DelOnClickButton onClickButton1Callback;
  DelOnClickButton onClickButton2Callback;

  // A button is shown when its text is given. Null when the dialog's template is missing.
  static MessagePop* ShowPop(const std::string& msg,
                             std::optional<std::string> leftBtnText = std::nullopt,
                             DelOnClickButton leftBtnCallback = nullptr,
                             std::optional<std::string> rightBtnText = std::nullopt,
                             DelOnClickButton rightBtnCallback = nullptr, bool canClose = false);

  using UEPopup::Hide;
  using UEPopup::Show;
  void Show(const std::string& msg, std::optional<std::string> button1Text,
            DelOnClickButton button1Callback, std::optional<std::string> button2Text,
            DelOnClickButton button2Callback, bool canClose);
  void Hide();
  // Each plays the click, runs its action, then closes the dialog. A dialog that is closing
  // already ignores them, so a double click runs the action once.
  void OnClickButton1();
  void OnClickButton2();

 private:
  void Answer(const DelOnClickButton& action);
};
