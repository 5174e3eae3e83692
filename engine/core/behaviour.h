#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace engine {

// A component with the per-frame lifecycle. Order: Awake when first active in the hierarchy
// (even if disabled); OnEnable whenever it becomes enabled and active; Start before its first
// FixedUpdate or Update; FixedUpdate, Update, LateUpdate; OnDisable; OnDestroy.
//
// Coroutines started on a behaviour stop when its game object becomes inactive in the hierarchy
// or the behaviour is destroyed. Clearing `enabled` alone pauses the callbacks but lets the
// coroutines run on, as the engines this code is written for do.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its game object active in the hierarchy.
  bool isActiveAndEnabled() const { return inActiveList_; }

  // Runs the sequence until its first wait, then from the frame loop. Refused (with an error
  // line) when the game object is inactive.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();
  int RunningCoroutineCount() const { return coroutineCount_; }

 protected:
  Behaviour() = default;

  // A behaviour whose Update has nothing to do for a while says so: the Update walk then passes
  // its place without calling it (or reading it), and the place in the order is kept, so once
  // it is busy again it is called exactly when it would have been. Made busy during a walk, it
  // is called in that walk if its place comes later.
  void SetUpdateIdle(bool idle);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;
  friend class CoroutineScheduler;

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool inActiveList_ = false;  // OnEnable was called and OnDisable not yet
  bool pendingStart_ = false;
  bool runs_ = false;  // started_ and inActiveList_: the frame phases call it
  int coroutineCount_ = 0;
  bool updateIdle_ = false;
  uint8_t ownCallbacks_ = 0;  // bits of the frame phases whose callback the class defines
  size_t phaseIndex_[3] = {};  // place in each phase's list, where it is in it
  uint32_t offInWalk_ = 0;     // the walk of the phase lists it was last switched off in (0: none)
};

}  // namespace engine
