/*
 * Checks and orders animations as they are added, so that playback can rely on unique names,
 * finite non-negative durations and sorted events. Lookups scan the list through one shared
 * helper.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

bool SkeletonData::AddAnimation(std::string name, float duration,
                                std::vector<AnimationEvent> events) {
  if (name.empty()) {
    Log::Error("Skeleton {}: an animation needs a name", name_);
    return false;
  }
  if (FindAnimation(name)) {
    Log::Error("Skeleton {}: animation {} is already defined", name_, name);
    return false;
  }
  if (!std::isfinite(duration) || duration < 0.0f) {
    Log::Error("Skeleton {}: animation {} has an invalid duration {}", name_, name, duration);
    return false;
  }
  for (AnimationEvent& e : events) {
    if (std::isfinite(e.time) && e.time >= 0.0f && e.time <= duration) continue;
    // With a duration of 0.8, an event at 1.2 moves to 0.8 and one at -0.5 to 0; infinity and NaN
    // also go to 0.
    const float moved = std::isfinite(e.time) && e.time > duration ? duration : 0.0f;
    Log::Warning("Skeleton {}: event {} of {} at {} lies outside 0..{}; moved to {}", name_,
                 e.name, name, e.time, duration, moved);
    e.time = moved;
  }
  // AnimationState stops scanning at the first event past its window, so an unsorted list would
  // lose events.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  animations_.push_back(std::make_shared<const Animation>(std::move(name), duration, std::move(events)));
  return true;
}

// The result points into animations_, which a later AddAnimation may reallocate, so callers copy
// or unwrap it at once.
const std::shared_ptr<const Animation>* SkeletonData::Find(std::string_view name) const {
  for (const auto& a : animations_)
    if (a->name() == name) return &a;
  return nullptr;
}

std::shared_ptr<const Animation> SkeletonData::FindAnimationShared(std::string_view name) const {
  const auto* a = Find(name);
  return a ? *a : nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const auto* a = Find(name);
  return a ? a->get() : nullptr;
}

float SkeletonData::Duration(std::string_view name) const {
  const Animation* a = FindAnimation(name);
  return a ? a->duration() : 0.0f;
}

}  // namespace engine
