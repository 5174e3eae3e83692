#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/behaviour.h"

namespace engine {

// A figure playing its skeleton's animations. Every frame, while enabled and active, it moves
// its animation state on by the frame's scaled time times its own time scale, raising the
// animation's events from its Update. Drawing is someone else's job: a renderer reads the
// current animation, its time (or normalised time) and the mirror flag from here. The white hit
// flash is the "_FillPhase" property of the figure's renderer material.
class SkeletonAnimation : public Behaviour {
 public:
  // A new skeleton clears the current animation; handlers stay subscribed.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { state_.SetData(std::move(data)); }
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return state_.data(); }
  AnimationState& state() { return state_; }
  const AnimationState& state() const { return state_; }

  // Shortcuts for the state's track.
  const TrackEntry* SetAnimation(std::string_view name, bool loop) {
    return state_.SetAnimation(name, loop);
  }
  std::string_view AnimationName() const { return state_.currentName(); }
  // Seconds into the current animation (see TrackEntry::animationTime), 0 without one.
  float time() const;
  // The same as a fraction of its duration, 0 without one.
  float normalizedTime() const;

  // 0 pauses; negative values count as 0.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s > 0.0f ? s : 0.0f; }
  // Mirrors the figure horizontally (facing left when set).
  bool flipX() const { return flipX_; }
  void SetFlipX(bool f) { flipX_ = f; }

 protected:
  void Update() override;

 private:
  AnimationState state_;
  float timeScale_ = 1.0f;
  bool flipX_ = false;
};

}  // namespace engine
