#pragma once

#include "engine/core/object.h"
#include "game/screens/ue_popup.h"

namespace engine {
class Transform;
}

// The loading cover: at most one at a time, faded in over whatever is on screen while the game
// waits for something. It never closes by itself or by the back key.
class LoadingPop : public UEPopup {
 public:
  static constexpr const char* PATH = "Prefabs/UI/Popups/LoadingPop";
  static constexpr float SPIN_DEGREES_PER_SECOND = 300.0f;

  // The live cover, or null.
  static inline engine::Ref<LoadingPop> instance;
  engine::Transform* trSpinner = nullptr;  // turns on real time while the cover is up

  static void ShowPopup();
  // Fades the cover out and forgets it at once, so a ShowPopup during the fade makes a new one.
  static void HidePopup();

  using UEPopup::Hide;
  using UEPopup::Show;
  void Show();
  void Hide();

 protected:
  void Update() override;

 private:
  float spin_ = 0.0f;
};
