/*
 * Opens and closes the loading cover through one shared reference, which makes ShowPopup do
 * nothing while a cover is up, and turns its spinner.
 */
#include "game/screens/loading_pop.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

void LoadingPop::ShowPopup() {
  if (instance) return;
  LoadingPop* pop = GetInstantiateComponent<LoadingPop>(PATH);
  if (!pop) return;
  instance = pop;
  pop->Show();
}

void LoadingPop::HidePopup() {
  LoadingPop* pop = instance.get();
  if (!pop) return;
  pop->Hide();
  instance = nullptr;
}

void LoadingPop::Show() {
  UEPopup::Show(DEFAULT_TWEEN_DURATION, false);
}

void LoadingPop::Hide() {
  UEPopup::Hide(DEFAULT_TWEEN_DURATION, false);
}

void LoadingPop::Update() {
  UEPopup::Update();
  if (!trSpinner) return;
  // Wrapping at 360 keeps the angle small however long the wait lasts; at 300 degrees per second a
  // turn takes 1.2 s.
  spin_ = std::fmod(spin_ + SPIN_DEGREES_PER_SECOND * engine::Time::unscaledDeltaTime(), 360.0f);
  trSpinner->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -spin_));
}
