#pragma once

#include "engine/core/behaviour.h"
#include "game/screens/popup_type.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// The base of the game's managed windows (dialog, legion, shop, rewards, time reward). The
// popup manager makes one from its template on the first showing and keeps it, hidden, for the
// next one. Fades run on real time, so fast play does not shorten them; the content's swell or
// slide follows game time.
class PopupBase : public engine::Behaviour {
 public:
  static constexpr float FADE_DURATION = 0.3f;

  engine::RectTransform* rtContent = nullptr;  // the panel that swells or slides
  ePopupType popupType = ePopupType::None;
  eAnimType animType = eAnimType::Fade;
  engine::CanvasGroup* canvasGroup = nullptr;  // taken from the popup's own object when unset

  virtual void Show();
  virtual void Hide();
  // Called once the fade-out has ended, before the popup is put away.
  virtual void HideComplete() {}
  // The close button: hides this popup's type and plays the click.
  virtual void OnClickClose();
  // The back key (Escape) while this popup is the top one. Closes it like the close button.
  virtual void OnBackKey() { OnClickClose(); }
  void SetType(ePopupType type) { popupType = type; }

  // True from Show until Hide.
  bool IsShown() const { return shown_; }
  // Whether the end of the fade-out destroys this popup instead of keeping it for reuse.
  virtual bool DestroyedOnHide() const { return false; }

 protected:
  void OnDisable() override;

 private:
  engine::CanvasGroup* Group();
  void StopTweens();
  void FadeIn();
  void FadeOut();
  void FadeOutComplete();

  bool shown_ = false;
};
