#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine {

float TrackEntry::animationTime() const {
  const double d = animation_->duration();
  if (d <= 0.0) return 0.0f;
  if (loop_) return static_cast<float>(std::fmod(trackTime_, d));
  return static_cast<float>(std::min(trackTime_, d));
}

float TrackEntry::normalizedTime() const {
  const float d = animation_->duration();
  if (d <= 0.0f) return IsComplete() ? 1.0f : 0.0f;
  return std::clamp(animationTime() / d, 0.0f, 1.0f);
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  current_.reset();
}

const TrackEntry* AnimationState::SetAnimation(std::string_view name, bool loop) {
  std::shared_ptr<const Animation> a = data_ ? data_->FindAnimationShared(name) : nullptr;
  if (!a) {
    Log::Error("Animation not found: {} (skeleton {})", name, data_ ? data_->name() : "none");
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = std::move(a);
  entry->loop_ = loop;
  current_ = std::move(entry);
  return current_.get();
}

std::string_view AnimationState::currentName() const {
  return current_ ? std::string_view(current_->animationName()) : std::string_view();
}

template <class F, class... A>
bool AnimationState::Raise(const std::vector<Slot<F>>& handlers,
                           const std::shared_ptr<TrackEntry>& entry, const A&... args) {
  if (current_ != entry) return false;
  if (handlers.empty()) return true;
  // Every handler hears an event that happened, even when an earlier one has just switched
  // the animation; later events of the old animation are not raised. The list stays sorted by
  // id (ids grow, removal keeps the order), so the next handler to call is the first one above
  // the last called: one removed meanwhile is not found, one added meanwhile lies above `last`.
  const int last = handlers.back().id;
  for (int id = handlers.front().id;;) {
    auto it = std::lower_bound(handlers.begin(), handlers.end(), id,
                               [](const Slot<F>& h, int v) { return h.id < v; });
    if (it == handlers.end() || it->id > last) break;
    const std::shared_ptr<F> fn = it->fn;  // lives on if the handler removes itself
    id = it->id + 1;
    (*fn)(*entry, args...);
  }
  return current_ == entry;
}

void AnimationState::Update(float delta) {
  TrackEntry* const e = current_.get();
  if (!e) return;
  const double prev = e->trackTime_;
  const double now = prev + (std::isfinite(delta) && delta > 0.0f ? delta : 0.0f);
  if (now < e->quietUntil_ && !fullUpdates_) {
    // Nothing to raise, and still the same cycle (see QuietUntil).
    e->trackTime_ = now;
    return;
  }
  Play(e, prev, now);
}

void AnimationState::Play(TrackEntry* e, double prev, double now) {
  const Animation& a = *e->animation_;
  const bool first = !e->started_;
  e->started_ = true;
  e->trackTime_ = now;
  // The first window is closed at 0 so that events at the very start fire.
  auto inWindow = [&](double at) { return (first ? at >= 0.0 : at > prev) && at <= now; };
  // The entry is held only once something is raised (a handler may replace it); most updates
  // raise nothing.
  std::shared_ptr<TrackEntry> held;
  auto raiseEvent = [&](const AnimationEvent& ev) {
    if (!held) held = current_;
    return Raise(eventHandlers_, held, ev);
  };
  auto raiseComplete = [&] {
    if (!held) held = current_;
    return Raise(completeHandlers_, held);
  };
  const double d = a.duration();

  if (d <= 0.0) {
    // Zero length: everything happens at once on the first update, and a loop never wraps.
    if (!first) return;
    for (const AnimationEvent& ev : a.events())
      if (!raiseEvent(ev)) return;
    if (!e->loop_) {
      e->completedLoops_ = 1;
      if (!raiseComplete()) return;
    }
    e->quietUntil_ = kNever;
    return;
  }

  // Events are sorted by time, so once one lies past the window all later ones do too.
  if (!e->loop_) {
    if (e->completedLoops_ > 0) return;
    for (const AnimationEvent& ev : a.events()) {
      if (ev.time > now) break;
      if (inWindow(ev.time) && !raiseEvent(ev)) return;
    }
    if (inWindow(d)) {
      e->completedLoops_ = 1;
      if (!raiseComplete()) return;
    }
    e->quietUntil_ = QuietUntil(*e, now);
    return;
  }

  // Cycle numbers, clamped before the conversion so that absurdly short animations cannot
  // overflow it. The cycle of the previous end of the window was worked out by the update
  // before (play time changes nowhere else).
  auto cycle = [d](double t) {
    return static_cast<long long>(std::min(std::floor(t / d), static_cast<double>(kLastCycle)));
  };
  long long k0 = first ? 0 : e->cycle_;
  const long long k1 = cycle(now);
  e->cycle_ = k1;
  if (k1 - k0 >= kMaxCyclesPerUpdate) k0 = k1 - kMaxCyclesPerUpdate + 1;
  for (long long k = k0; k <= k1; ++k) {
    const double base = static_cast<double>(k) * d;
    for (const AnimationEvent& ev : a.events()) {
      const double at = base + ev.time;
      if (at > now) break;
      if (inWindow(at) && !raiseEvent(ev)) return;
    }
    if (inWindow(base + d)) {
      e->completedLoops_ = static_cast<int>(std::min<long long>(k + 1, 1LL << 30));
      if (!raiseComplete()) return;
    }
  }
  e->quietUntil_ = QuietUntil(*e, now);
}

double AnimationState::QuietUntil(const TrackEntry& e, double now) {
  // The next update raises nothing and stays in the same cycle while its end lies below the
  // returned time, by the same tests the update makes: below the first event (or completion)
  // of the current cycle still ahead, and below a time whose cycle number is still this one
  // (the division may round a little past the product, so that time is found by stepping down
  // from it; as cycle numbers never fall as time grows, none below it is higher).
  const double d = e.animation_->duration();
  if (!e.loop_) {
    if (e.completedLoops_ > 0) return kNever;
    for (const AnimationEvent& ev : e.animation_->events())
      if (ev.time > now) return ev.time;
    return d;
  }
  const long long k = e.cycle_;
  if (k >= kLastCycle) return now;  // the update's clamp: not worth a quiet time
  const double base = static_cast<double>(k) * d;
  double quiet = base + d;
  for (const AnimationEvent& ev : e.animation_->events()) {
    const double at = base + ev.time;
    if (at > now) {
      quiet = std::min(quiet, at);
      break;
    }
  }
  double next = static_cast<double>(k + 1) * d;
  for (int i = 0; i < 4 && std::floor(next / d) > static_cast<double>(k); ++i)
    next = std::nextafter(next, -kNever);
  if (std::floor(next / d) > static_cast<double>(k)) return now;
  return std::min(quiet, next);
}

int AnimationState::AddEventHandler(EventHandler handler) {
  const int id = nextId_++;
  eventHandlers_.push_back({id, std::make_shared<EventHandler>(std::move(handler))});
  return id;
}

void AnimationState::RemoveEventHandler(int id) {
  std::erase_if(eventHandlers_, [id](const auto& s) { return s.id == id; });
}

int AnimationState::AddCompleteHandler(CompleteHandler handler) {
  const int id = nextId_++;
  completeHandlers_.push_back({id, std::make_shared<CompleteHandler>(std::move(handler))});
  return id;
}

void AnimationState::RemoveCompleteHandler(int id) {
  std::erase_if(completeHandlers_, [id](const auto& s) { return s.id == id; });
}

}  // namespace engine
