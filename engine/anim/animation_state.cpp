#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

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
  // Every handler hears an event that happened, even when an earlier one has just switched
  // the animation; later events of the old animation are not raised.
  const auto slots = handlers;
  for (const auto& s : slots) {
    auto live =
        std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.id == s.id; });
    if (live == handlers.end()) continue;
    (*s.fn)(*entry, args...);
  }
  return current_ == entry;
}

void AnimationState::Update(float delta) {
  if (!current_) return;
  const std::shared_ptr<TrackEntry> entry = current_;  // stays alive if a handler replaces it
  const Animation& a = *entry->animation_;
  const bool first = !entry->started_;
  const double prev = entry->trackTime_;
  const double now = prev + (std::isfinite(delta) && delta > 0.0f ? delta : 0.0f);
  entry->started_ = true;
  entry->trackTime_ = now;
  // The first window is closed at 0 so that events at the very start fire.
  auto inWindow = [&](double at) { return (first ? at >= 0.0 : at > prev) && at <= now; };
  const double d = a.duration();

  if (d <= 0.0) {
    // Zero length: everything happens at once on the first update, and a loop never wraps.
    if (!first) return;
    for (const AnimationEvent& e : a.events())
      if (!Raise(eventHandlers_, entry, e)) return;
    if (!entry->loop_) {
      entry->completedLoops_ = 1;
      Raise(completeHandlers_, entry);
    }
    return;
  }

  if (!entry->loop_) {
    if (entry->completedLoops_ > 0) return;
    for (const AnimationEvent& e : a.events())
      if (inWindow(e.time) && !Raise(eventHandlers_, entry, e)) return;
    if (inWindow(d)) {
      entry->completedLoops_ = 1;
      Raise(completeHandlers_, entry);
    }
    return;
  }

  // Cycle numbers, clamped before the conversion so that absurdly short animations cannot
  // overflow it.
  auto cycle = [d](double t) {
    return static_cast<long long>(std::min(std::floor(t / d), 1e15));
  };
  long long k0 = first ? 0 : cycle(prev);
  const long long k1 = cycle(now);
  if (k1 - k0 >= kMaxCyclesPerUpdate) k0 = k1 - kMaxCyclesPerUpdate + 1;
  for (long long k = k0; k <= k1; ++k) {
    const double base = static_cast<double>(k) * d;
    for (const AnimationEvent& e : a.events())
      if (inWindow(base + e.time) && !Raise(eventHandlers_, entry, e)) return;
    if (inWindow(base + d)) {
      entry->completedLoops_ = static_cast<int>(std::min<long long>(k + 1, 1LL << 30));
      if (!Raise(completeHandlers_, entry)) return;
    }
  }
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
