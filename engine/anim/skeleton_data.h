#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A named moment of an animation, in seconds from its start.
struct AnimationEvent {
  std::string name;
  float time = 0.0f;
};

// One animation of a skeleton: its length and its events in time order.
class Animation {
 public:
  Animation(std::string name, float duration, std::vector<AnimationEvent> events)
      : name_(std::move(name)), duration_(duration), events_(std::move(events)) {}

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  float duration_;
  std::vector<AnimationEvent> events_;
};

// What one kind of figure can play: animations by name. Built once per unit type and shared
// by every figure of that type (std::shared_ptr<const SkeletonData>).
//   auto data = std::make_shared<SkeletonData>("guard");
//   data->AddAnimation("attack", 0.8f, {{"hit", 0.35f}, {"attack_end", 0.8f}});
class SkeletonData {
 public:
  explicit SkeletonData(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Adds an animation. Events may be given in any order; they are kept sorted by time (equal
  // times in the order given). An event outside 0..duration is moved to the nearer end, with a
  // warning. Refused, with an error line, for an empty or already used name or a negative or
  // non-finite duration.
  bool AddAnimation(std::string name, float duration, std::vector<AnimationEvent> events = {});

  // The animation with that name, or null.
  const Animation* FindAnimation(std::string_view name) const;
  std::shared_ptr<const Animation> FindAnimationShared(std::string_view name) const;
  // The duration of the named animation, or 0 when there is none.
  float Duration(std::string_view name) const;
  const std::vector<std::shared_ptr<const Animation>>& animations() const { return animations_; }

 private:
  // The entry of animations_ with that name, or null.
  const std::shared_ptr<const Animation>* Find(std::string_view name) const;

  std::string name_;
  std::vector<std::shared_ptr<const Animation>> animations_;
};

}  // namespace engine
