/*
 * Drives a figure's animation state with frame time multiplied by its time scale, and reads its
 * playing position back, 0 without an entry.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/core/time.h"

namespace engine {

float SkeletonAnimation::time() const {
  const TrackEntry* e = state_.current();
  return e ? e->animationTime() : 0.0f;
}

float SkeletonAnimation::normalizedTime() const {
  const TrackEntry* e = state_.current();
  return e ? e->normalizedTime() : 0.0f;
}

void SkeletonAnimation::Update() { state_.Update(Time::deltaTime() * timeScale_); }

}  // namespace engine
