#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A push button: onClick is raised when a press is released over the button that took it
// (the pointer click), or on submit, while the button is active and interactable. Derived
// buttons override OnPointerDown / OnPointerUp / OnPointerExit / OnPointerClick / OnMove and
// call the base for the standard handling.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;

  ButtonClickedEvent& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  // Raises onClick when active and interactable.
  void Press();

 private:
  ButtonClickedEvent onClick_;
};

}  // namespace engine
