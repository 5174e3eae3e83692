/*
 * Turns pointer, selection and enablement changes into one visual state. Each handler updates its
 * flag and calls EvaluateAndTransition, which derives the state afresh from the flags and passes
 * it to DoStateTransition to tint the target graphic. No state is stored, so a new flag needs only
 * a place in currentSelectionState and a re-evaluation when it changes.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  // Drops the held press, so that enabling the control again does not show it as pressed.
  if (!v) pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  EvaluateAndTransition(true);
}

void Selectable::SetTransition(Transition t) {
  // White leaves the graphic's own colour unchanged; without this reset the last tint would
  // remain, since other transitions do not touch it.
  if (transition_ == Transition::ColorTint && t != Transition::ColorTint)
    if (Graphic* g = targetGraphic_.get()) g->CrossFadeColor(Color::white(), 0.0f, true);
  transition_ = t;
  EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  EvaluateAndTransition(true);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
  if (IsInteractable()) EventSystem::current().SetSelectedGameObject(gameObject());
}

// The order of tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted. Pressed also needs the pointer inside, so sliding off while holding falls back to
// Selected or Normal.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (IsHighlighted()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when not interactable; Disabled is tested first, so the press does not show.
  pointerDown_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransition();
}

void Selectable::OnMove(AxisEventData&) {}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  EvaluateAndTransition();
}

void Selectable::Awake() {
  // A graphic assigned beforehand is kept.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

void Selectable::OnDisable() {
  // Clears the flags so that the control does not come back with a stale hover, press or
  // selection.
  pointerDown_ = false;
  pointerInside_ = false;
  selected_ = false;
  if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::ColorTint)
    g->CrossFadeColor(Color::white(), 0.0f, true);
}

void Selectable::EvaluateAndTransition(bool instant) {
  // Changes made while inactive are not shown at once; OnEnable applies the resulting state
  // without a fade.
  if (!isActiveAndEnabled()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ != Transition::ColorTint) return;
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  Color c = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true);
}

}  // namespace engine
