#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/mathf.h"

namespace engine {

class GameObject;

// Opacity and input for a subtree. alpha multiplies down the tree (nested groups multiply);
// with blocksRaycasts off, the subtree's graphics let pointer hits through to what is below;
// with interactable off, controls in the subtree ignore the pointer. A group with
// ignoreParentGroups stops the groups above it from applying.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The product of the enabled groups' alphas on `go` and above it.
  static float CombinedAlpha(const GameObject* go);
  // Whether every enabled group on `go` and above lets it take pointer hits / be interactable.
  static bool AllowsRaycasts(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
