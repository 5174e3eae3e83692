#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {

// The animation playing on a skeleton's track, and how far it has got.
class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name(); }
  bool loop() const { return loop_; }
  // Seconds of (scaled) play since the animation was set.
  double trackTime() const { return trackTime_; }
  // Where the animation stands: wrapped into 0..duration for a loop, held at the duration when
  // a one-shot animation has ended.
  float animationTime() const;
  // animationTime as a fraction of the duration, 0..1 (1 for an ended zero-length one-shot).
  float normalizedTime() const;
  // Cycles played to their end (a one-shot animation completes once).
  int completedLoops() const { return completedLoops_; }
  // A one-shot animation that has reached its end.
  bool IsComplete() const { return !loop_ && completedLoops_ > 0; }

 private:
  friend class AnimationState;
  std::shared_ptr<const Animation> animation_;
  bool loop_ = false;
  bool started_ = false;
  double trackTime_ = 0.0;
  int completedLoops_ = 0;
  long long cycle_ = 0;  // of a loop: the cycle trackTime_ lies in (set by each update)
  // An update ending below this raises nothing and leaves the cycle as it is (-inf until the
  // first update).
  double quietUntil_ = -std::numeric_limits<double>::infinity();
};

// Plays one animation at a time (track 0) and raises its events as play time crosses them.
//
// Update(delta) moves play time from t to t + delta and raises, in time order, every event
// whose moment lies in (t, t + delta] — on the first update after SetAnimation the window
// includes 0, so an event at time 0 fires then. A looping animation raises each cycle's events
// again: at a wrap the events at the end of the old cycle come first, then the completion of
// that cycle, then the events at 0 of the new one. A one-shot animation completes once when it
// reaches its end and then holds its last pose. When a handler sets another animation (or
// clears the track), nothing more of the old one is raised; the new one starts at time 0 on
// the next update.
class AnimationState {
 public:
  using EventHandler = std::function<void(const TrackEntry&, const AnimationEvent&)>;
  using CompleteHandler = std::function<void(const TrackEntry&)>;

  // At most this many cycles of a loop are raised by one update; a longer step skips ahead.
  static constexpr int kMaxCyclesPerUpdate = 64;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr)
      : data_(std::move(data)) {}

  // A new skeleton clears the track.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }

  // Starts the named animation from its beginning (also when it is the current one). Answers
  // the new entry, or null with an error line when the skeleton has no such animation, in
  // which case the current one plays on.
  const TrackEntry* SetAnimation(std::string_view name, bool loop);
  // The current entry, or null. Valid until the next SetAnimation, ClearTrack or SetData.
  const TrackEntry* current() const { return current_.get(); }
  // The current animation's name, or "".
  std::string_view currentName() const;
  void ClearTrack() { current_.reset(); }

  // Advances play time by delta seconds (negative counts as 0).
  void Update(float delta);
  // Makes every update take the full path, also where it knows nothing can be raised (the same
  // outcome, slower): lets tests hold the two against each other.
  static void SetFullUpdatesForTesting(bool on) { fullUpdates_ = on; }

  // Handlers are called in the order they were added; ids are never reused. A handler removed
  // while events are being raised gets no further calls.
  int AddEventHandler(EventHandler handler);
  void RemoveEventHandler(int id);
  int AddCompleteHandler(CompleteHandler handler);
  void RemoveCompleteHandler(int id);

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  static constexpr long long kLastCycle = 1000000000000000LL;  // cycle numbers are clamped here
  // The update of the current entry `e` from play time prev to now, raising what lies between
  // (kept apart from Update, whose common case has nothing to raise).
  [[gnu::noinline]] void Play(TrackEntry* e, double prev, double now);
  // How far the entry may play on with nothing to raise after an update that ended at `now`.
  static double QuietUntil(const TrackEntry& e, double now);

  template <class F>
  struct Slot {
    int id;
    std::shared_ptr<F> fn;
  };
  // Raises to every handler of the list (eventHandlers_ or completeHandlers_); false once the
  // entry is no longer current.
  template <class F, class... A>
  bool Raise(const std::vector<Slot<F>>& handlers, const std::shared_ptr<TrackEntry>& entry,
             const A&... args);

  static inline bool fullUpdates_ = false;
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<TrackEntry> current_;
  std::vector<Slot<EventHandler>> eventHandlers_;
  std::vector<Slot<CompleteHandler>> completeHandlers_;
  int nextId_ = 1;
};

}  // namespace engine
