#pragma once

#include <string>

#include "game/app/game_object_singleton.h"
#include "game/app/run.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

// The one-line toast of the screens: it slides up a little while fading in, stays three
// seconds and fades out, all on real time. A new message while it shows replaces the text and
// starts the three seconds again. The component sits on the toast's own object, which is
// inactive while no toast shows.
class AlertNotice : public GameObjectSingleton<AlertNotice> {
 public:
  static constexpr float SHOW_POS_Y = 0.0f;
  static constexpr float HIDE_POS_Y = -25.0f;
  static constexpr float FADE_TIME = 0.35f;
  static constexpr float SHOW_TIME = 3.0f;

  engine::Text* textMsg = nullptr;
  engine::RectTransform* rtAlert = nullptr;
  engine::CanvasGroup* cgAlert = nullptr;  // taken from the toast's own object when unset
  RunRef runDismiss;

  // Without a toast in the scene the message goes to the log.
  static void Show(const std::string& msg);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CanvasGroup* Group();
  void FadeIn();
  void FadeOut();
  void CancelDismiss();

  bool started_ = false;
};
