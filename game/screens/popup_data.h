#pragma once

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "game/screens/popup_type.h"

class PopupBase;

// One entry of the popup manager's lists. In the template list it carries the builder of the
// type's popup; in the active and stack lists the live instance (read as null once destroyed).
struct PopupData {
  ePopupType Type = ePopupType::None;
  engine::Ref<PopupBase> Popup;
  engine::Template popupTemplate;  // template list only
};
