#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

class Graphic;

// Tints of a control's states, multiplied into its target graphic's colour.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = {0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor = {0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor = {0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // unscaled seconds
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of the interactive controls. Tracks hover, press and selection from the pointer and
// shows the state on the target graphic. Derived controls override the notifications and call
// the base version for the standard handling. Only the left button presses.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IMoveHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* g);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c);

  // Its own flag, and no opacity group above that turns interaction off.
  virtual bool IsInteractable() const;
  // Makes this the event system's selected object.
  virtual void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  SelectionState currentSelectionState() const;

 protected:
  Selectable() = default;
  bool IsPressed() const { return IsActive() && pointerDown_ && pointerInside_; }
  bool IsHighlighted() const { return IsActive() && pointerInside_ && !pointerDown_; }
  bool IsActive() const { return isActiveAndEnabled(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows the state on the target graphic; instant skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant = false);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace engine
