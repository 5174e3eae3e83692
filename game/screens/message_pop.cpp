/*
 * Fills a message dialog and carries the player's answer back to the caller. ShowPop makes the
 * dialog from its template and hands the arguments to Show, which sets the texts, the visible
 * buttons and the two callbacks. Both button handlers lead to Answer, which runs the stored
 * callback, if there is one, and then hides the dialog.
 */
#include "game/screens/message_pop.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/data/language_manager.h"
#include "game/screens/sound_manager.h"

namespace {

// In the current language's face when the language manager is there.
void SetLabel(engine::Text* label, const std::string& text) {
  if (!label) return;
  if (LanguageManager* lm = LanguageManager::Instance())
    lm->SetText(label, text);
  else
    label->SetText(text);
}

// Whether the text is present decides, not whether it is empty: an empty string still shows the
// button, while nullopt hides it and leaves the label untouched.
void SetButton(engine::GameObject* button, engine::Text* label,
               const std::optional<std::string>& text) {
  if (button) button->SetActive(text.has_value());
  if (text) SetLabel(label, *text);
}

}  // namespace

MessagePop* MessagePop::ShowPop(const std::string& msg, std::optional<std::string> leftBtnText,
                                DelOnClickButton leftBtnCallback,
                                std::optional<std::string> rightBtnText,
                                DelOnClickButton rightBtnCallback, bool canClose) {
  MessagePop* pop = GetInstantiateComponent<MessagePop>(PATH);
  if (!pop) return nullptr;
  pop->Show(msg, std::move(leftBtnText), std::move(leftBtnCallback), std::move(rightBtnText),
            std::move(rightBtnCallback), canClose);
  return pop;
}

void MessagePop::Show(const std::string& msg, std::optional<std::string> text1,
                      DelOnClickButton button1Callback, std::optional<std::string> text2,
                      DelOnClickButton button2Callback, bool canClose) {
  UEPopup::Show(DEFAULT_TWEEN_DURATION, true);
  if (titleText) {
    if (LanguageManager* lm = LanguageManager::Instance())
      lm->SetText(titleText, LanguageID::COMMON_MESSAGE);
    // Without a keyed text the title reads empty: its band is left out instead.
    if (goTitle) goTitle->SetActive(!titleText->text().empty());
  }
  SetLabel(messageText, msg);
  SetButton(button1Object, button1Text, text1);
  onClickButton1Callback = std::move(button1Callback);
  SetButton(button2Object, button2Text, text2);
  // A null callback is allowed and replaces an earlier one; the button then just closes the
  // dialog.
  onClickButton2Callback = std::move(button2Callback);
  // One flag drives both the background close and the close button, so the two ways to dismiss the
  // dialog cannot disagree.
  canBackgroundClose = canClose;
  if (clostBtnObj) clostBtnObj->SetActive(canClose);
}

void MessagePop::Hide() {
  UEPopup::Hide(DEFAULT_TWEEN_DURATION, true);
}

void MessagePop::OnClickButton1() { Answer(onClickButton1Callback); }

void MessagePop::OnClickButton2() { Answer(onClickButton2Callback); }

void MessagePop::Answer(const DelOnClickButton& action) {
  if (!showing) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
  if (action) {
    // The parameter refers to the member itself. If the action gave this dialog new callbacks, it
    // would replace the function object that is still running, so a local copy is run.
    DelOnClickButton callback = action;  // the action may show this dialog anew
    callback();
  }
  Hide();
}
