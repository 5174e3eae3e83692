#include "engine/tweening/tweens.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tweening/tween_property.h"

namespace engine {
namespace {

struct Record {
  uint32_t generation = 1;
  bool active = false;
  bool ignoreTimeScale = false;
  Ease ease = kDefaultEase;
  int startFrame = 0;
  Ref<Object> target;
  uint64_t targetId = 0;
  uint64_t ownerId = 0;  // the target's game object, for kills by game object
  std::shared_ptr<detail::Life> ownerLife;  // that game object's, when it is not the target
  void (*apply)(Object*, const Vector3&) = nullptr;
  Vector3 from;
  Vector3 to;
  float duration = 0.0f;
  float elapsed = 0.0f;
  std::function<void()> onComplete;
};

// Slots are reused. The running tweens form a list through their slots in the order they were
// made; an ended tween leaves the list at once but keeps its link onward, and its slot waits in
// pendingFree until no walk of the list is under way. So a walk standing on a tween that ended
// meanwhile still goes on to every running tween behind it, and no slot is listed twice.
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Link {
  uint32_t prev = kNoSlot;
  uint32_t next = kNoSlot;
  uint64_t made = 0;  // numbers the tweens in the order they were made
  // The ids the record answers to: a kill by target reads these instead of the records.
  uint64_t target = 0;
  uint64_t owner = 0;
};

struct Pool {
  std::vector<Record> slots;
  std::vector<Link> links;  // beside each slot
  uint32_t head = kNoSlot;  // the oldest running tween
  uint32_t tail = kNoSlot;  // the newest
  uint64_t made = 0;
  std::vector<uint32_t> free;
  std::vector<uint32_t> pendingFree;
  int updating = 0;  // walks of the list under way
  int hook = 0;
};

Pool& P() {
  static Pool* pool = new Pool();  // lives for the process, like the frame hooks
  return *pool;
}

Record* Find(uint32_t slot, uint32_t generation) {
  Pool& p = P();
  if (generation == 0 || slot >= p.slots.size()) return nullptr;
  Record& r = p.slots[slot];
  return r.active && r.generation == generation ? &r : nullptr;
}

void Unlink(uint32_t slot) {
  Pool& p = P();
  const Link& l = p.links[slot];
  if (l.prev != kNoSlot)
    p.links[l.prev].next = l.next;
  else
    p.head = l.next;
  if (l.next != kNoSlot)
    p.links[l.next].prev = l.prev;
  else
    p.tail = l.prev;
}

void Release(uint32_t slot) {
  Pool& p = P();
  Record& r = p.slots[slot];
  r.active = false;
  ++r.generation;
  if (r.generation == 0) r.generation = 1;
  --r.target.life()->tweens;
  if (r.ownerLife) {
    --r.ownerLife->tweens;
    r.ownerLife.reset();
  }
  r.target.reset();
  r.onComplete = nullptr;
  Unlink(slot);
  p.pendingFree.push_back(slot);
}

// Slots freed while no walk is under way can be taken again.
void Compact() {
  Pool& p = P();
  if (p.pendingFree.empty() || p.updating > 0) return;
  p.free.insert(p.free.end(), p.pendingFree.begin(), p.pendingFree.end());
  p.pendingFree.clear();
}

// Applies the end value, frees the slot, then runs the callback (which may start new tweens).
void Finish(uint32_t slot) {
  Record& r = P().slots[slot];
  if (Object* target = r.target.get()) r.apply(target, r.to);
  std::function<void()> callback = std::move(r.onComplete);
  Release(slot);
  if (callback) callback();
}

// Instance ids start at 1, so 0 can stand for every target.
constexpr uint64_t kAnyTarget = 0;

bool Matches(const Record& r, uint64_t id) {
  return r.active && (id == kAnyTarget || r.targetId == id || r.ownerId == id);
}

// Whether the tween of this link can match `id` (it may have ended since).
bool MayMatch(const Link& l, uint64_t id) {
  return id == kAnyTarget || l.target == id || l.owner == id;
}

// Ends the matching tweens in creation order. Tweens that completion callbacks start meanwhile
// are not visited. Without completion no callback runs, so the walk may stop once it has met
// the `matching` tweens that match (when that number is known).
int KillMatching(uint64_t id, bool complete, uint32_t matching = 0) {
  Pool& p = P();
  int count = 0;
  ++p.updating;
  const uint64_t last = p.made;
  for (uint32_t slot = p.head; slot != kNoSlot; slot = p.links[slot].next) {
    const Link& l = p.links[slot];
    if (l.made > last) break;
    if (!MayMatch(l, id)) continue;
    if (!Matches(p.slots[slot], id)) continue;
    const bool alive = static_cast<bool>(p.slots[slot].target);
    if (alive) ++count;
    if (complete && alive)
      Finish(slot);
    else
      Release(slot);
    if (!complete && matching > 0 && --matching == 0) break;
  }
  --p.updating;
  Compact();
  return count;
}

// Running tweens whose target still lives.
int CountMatching(uint64_t id) {
  const Pool& p = P();
  int count = 0;
  for (uint32_t slot = p.head; slot != kNoSlot; slot = p.links[slot].next) {
    if (!MayMatch(p.links[slot], id)) continue;
    const Record& r = p.slots[slot];
    if (Matches(r, id) && r.target) ++count;
  }
  return count;
}

}  // namespace

// ---------------------------------------------------------------- handle

Tween& Tween::SetEase(Ease ease) {
  if (Record* r = Find(slot_, generation_)) r->ease = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (Record* r = Find(slot_, generation_)) r->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Record* r = Find(slot_, generation_)) r->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  Record* r = Find(slot_, generation_);
  return r && r->target;
}

void Tween::Kill(bool complete) {
  Record* r = Find(slot_, generation_);
  if (!r) return;
  if (complete && r->target)
    Finish(slot_);
  else
    Release(slot_);
  Compact();
}

// ---------------------------------------------------------------- library

Tween Tweens::Start(Object* target, Vector3 to, float duration, Read read, Apply apply) {
  if (!target || !target->IsAlive()) {
    Log::Warning("A tween on a missing target was ignored");
    return {};
  }
  Pool& p = P();
  if (p.hook == 0) p.hook = Application::AddHook(FramePhase::PostUpdate, &Tweens::Update);
  Compact();
  uint32_t slot;
  if (!p.free.empty()) {
    slot = p.free.back();
    p.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(p.slots.size());
    p.slots.emplace_back();
    p.links.emplace_back();
  }
  Record& r = p.slots[slot];
  r.active = true;
  r.ignoreTimeScale = false;
  r.ease = kDefaultEase;
  r.startFrame = Application::IsInFrame() ? Time::frameCount() : -1;
  r.target = Ref<Object>(target);
  r.targetId = target->GetInstanceID();
  ++target->LifeToken()->tweens;
  const auto* component = dynamic_cast<const Component*>(target);
  if (component && component->gameObject()) {
    r.ownerId = component->gameObject()->GetInstanceID();
    r.ownerLife = component->gameObject()->LifeToken();
    ++r.ownerLife->tweens;
  } else {
    r.ownerId = r.targetId;
    r.ownerLife.reset();
  }
  r.apply = apply;
  r.from = read(target);
  r.to = to;
  r.duration = std::isfinite(duration) ? duration : 0.0f;
  r.elapsed = 0.0f;
  r.onComplete = nullptr;
  Link& l = p.links[slot];
  l.prev = p.tail;
  l.next = kNoSlot;
  l.made = ++p.made;
  l.target = r.targetId;
  l.owner = r.ownerId;
  if (p.tail != kNoSlot)
    p.links[p.tail].next = slot;
  else
    p.head = slot;
  p.tail = slot;
  return Tween(slot, r.generation);
}

void Tweens::Update() {
  Pool& p = P();
  const int frame = Time::frameCount();
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  ++p.updating;
  // Tweens made by callbacks during this pass join the list behind `last` and start next frame.
  const uint64_t last = p.made;
  for (uint32_t slot = p.head; slot != kNoSlot; slot = p.links[slot].next) {
    if (p.links[slot].made > last) break;
    Record& r = p.slots[slot];
    if (!r.active || r.startFrame == frame) continue;
    Object* target = r.target.get();
    if (!target) {
      Release(slot);
      continue;
    }
    r.elapsed += r.ignoreTimeScale ? unscaled : scaled;
    if (r.elapsed >= r.duration) {
      Finish(slot);
      continue;
    }
    r.apply(target,
            Vector3::LerpUnclamped(r.from, r.to, ApplyEase(r.ease, r.elapsed / r.duration)));
  }
  --p.updating;
  Compact();
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  // Every running tween that matches the target counts in its life token.
  const uint32_t matching = target->LifeToken()->tweens;
  return matching == 0 ? 0 : KillMatching(target->GetInstanceID(), complete, matching);
}

int Tweens::KillAll(bool complete) {
  return KillMatching(kAnyTarget, complete);
}

int Tweens::ActiveCount(const Object* target) {
  if (!target || target->LifeToken()->tweens == 0) return 0;
  return CountMatching(target->GetInstanceID());
}

int Tweens::ActiveCount() {
  return CountMatching(kAnyTarget);
}

int Tweens::PoolSize() {
  return static_cast<int>(P().slots.size());
}

void Tweens::Reserve(int count) {
  Pool& p = P();
  if (count <= static_cast<int>(p.slots.size()) || p.updating > 0) return;
  const size_t n = static_cast<size_t>(count);
  p.slots.reserve(n);
  p.links.reserve(n);
  p.free.reserve(n);
  p.pendingFree.reserve(n);
}

// ---------------------------------------------------------------- transform

namespace {
using tween_property::OneAxis;
using tween_property::Whole;
using LocalScale = Whole<Transform, Vector3, &Transform::localScale, &Transform::SetLocalScale>;
template <int Axis>
using LocalScaleAxis =
    OneAxis<Transform, Vector3, &Transform::localScale, &Transform::SetLocalScale, Axis>;
using Position = Whole<Transform, Vector3, &Transform::position, &Transform::SetPosition>;
using PositionY = OneAxis<Transform, Vector3, &Transform::position, &Transform::SetPosition, 1>;
using LocalPositionX =
    OneAxis<Transform, Vector3, &Transform::localPosition, &Transform::SetLocalPosition, 0>;
}  // namespace

Tween Tweens::ScaleTo(Transform* target, Vector3 scale, float duration) {
  return Start<LocalScale>(target, scale, duration);
}

Tween Tweens::ScaleTo(Transform* target, float uniformScale, float duration) {
  return ScaleTo(target, Vector3(uniformScale, uniformScale, uniformScale), duration);
}

Tween Tweens::ScaleXTo(Transform* target, float x, float duration) {
  return Start<LocalScaleAxis<0>>(target, Vector3(x, 0.0f, 0.0f), duration);
}

Tween Tweens::ScaleYTo(Transform* target, float y, float duration) {
  return Start<LocalScaleAxis<1>>(target, Vector3(y, 0.0f, 0.0f), duration);
}

Tween Tweens::MoveTo(Transform* target, Vector3 position, float duration) {
  return Start<Position>(target, position, duration);
}

Tween Tweens::MoveYTo(Transform* target, float y, float duration) {
  return Start<PositionY>(target, Vector3(y, 0.0f, 0.0f), duration);
}

Tween Tweens::LocalMoveXTo(Transform* target, float x, float duration) {
  return Start<LocalPositionX>(target, Vector3(x, 0.0f, 0.0f), duration);
}

}  // namespace engine
