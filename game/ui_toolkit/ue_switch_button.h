#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"

using UESwitchEvent = engine::UIEvent<bool>;

// An on/off switch: a click flips it and reports the new state. Shows enabledObj while on,
// disabledObj while off.
class UESwitchButton : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  bool IsOn() const { return isOn; }
  // Sets the state without reporting it.
  void SetOnOff(bool onOff);
  void UpdateUI();

  void OnPointerClick(engine::PointerEventData& eventData) override;

  UESwitchEvent onSwitch;
  engine::Ref<engine::GameObject> enabledObj;
  engine::Ref<engine::GameObject> disabledObj;

 protected:
  void Start() override { UpdateUI(); }

 private:
  bool isOn = false;
};
