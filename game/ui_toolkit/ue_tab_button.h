#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"

using UETabEvent = engine::UIEvent<int>;

// One tab of a row: a click reports the tab's index and changes nothing itself; the owner of
// the tabs decides and calls SetSelected. Shows enabledObj while selected, disabledObj while not.
class UETabButton : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  int Index() const { return index; }
  void SetIndex(int value) { index = value; }
  bool IsSelected() const { return isSelected; }

  void SetSelected(bool selected);
  void UpdateUI();

  void OnPointerClick(engine::PointerEventData& eventData) override;

  UETabEvent onTab;
  engine::Ref<engine::GameObject> enabledObj;
  engine::Ref<engine::GameObject> disabledObj;

 protected:
  void Start() override { UpdateUI(); }

 private:
  int index = 0;
  bool isSelected = false;
};
