#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"

// Sits on every item of a recycling list and remembers which data entry (and group) the item
// shows at the moment; -1 until the list binds it.
class UEListComponent : public engine::Behaviour {
 public:
  engine::RectTransform* RectTransform() {
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return rectTransform;
  }
  int Group() const { return group; }
  void SetGroup(int value) { group = value; }
  int Index() const { return index; }
  void SetIndex(int value) { index = value; }

 private:
  engine::RectTransform* rectTransform = nullptr;
  int group = -1;
  int index = -1;
};
