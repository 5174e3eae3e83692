#pragma once

#include "content/screens/screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/popup_base.h"

namespace screens {

// Makes `root` a managed popup that opens with a bubble: its behaviour `T`, the canvas group its
// animations fade, and the scrim that darkens the screen under its window.
template <class T>
T* AddBubblePopup(engine::RectTransform* root) {
  engine::GameObject* go = root->gameObject();
  T* popup = go->AddComponent<T>();
  popup->canvasGroup = go->AddComponent<engine::CanvasGroup>();
  popup->animType = eAnimType::Bubble;
  Scrim(root);
  return popup;
}

}  // namespace screens
