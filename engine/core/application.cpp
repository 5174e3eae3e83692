/*
 * Drives the frame and keeps the lists of callbacks that hang into it. Step moves the clock first
 * and then runs the world, the coroutines and the hooks in a fixed order, with destruction and
 * scene loads left to the end. Hooks and lifecycle listeners are both known by ids, but changes
 * made while they run are handled differently: hooks are deferred or blanked in place, while
 * listeners are called from a copy.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {
struct Hook {
  int id;
  std::function<void()> fn;
};
constexpr int kPhaseCount = 4;
struct HookTable {
  std::vector<Hook> phases[kPhaseCount];
  std::vector<std::pair<int, Hook>> pending;  // added while hooks ran: phase and hook
  int running = 0;
  bool dirty = false;
};
// Built on first use, so hooks can be added from static initialisers in other files.
HookTable& Hooks() {
  static HookTable h;
  return h;
}
int g_nextHook = 1;

// Runs the hooks of one phase without copying them: hooks added meanwhile wait for the next
// frame, removed ones are skipped and swept out afterwards.
void RunHooks(FramePhase phase) {
  HookTable& t = Hooks();
  auto& list = t.phases[static_cast<int>(phase)];
  // A depth, not a flag: if a hook leads to another RunHooks, only the outermost run sweeps and
  // adds, so no list shifts under a loop.
  ++t.running;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (list[i].fn) list[i].fn();
  if (--t.running > 0) return;
  if (t.dirty) {
    for (auto& l : t.phases) std::erase_if(l, [](const Hook& h) { return !h.fn; });
    t.dirty = false;
  }
  // Joining happens when the phase ends, so a hook added during Input for Render already runs in
  // the same frame.
  for (auto& [p, h] : t.pending) t.phases[p].push_back(std::move(h));
  t.pending.clear();
}
}  // namespace

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = smoothDeltaTime_ = 0.0f;
  fixedDeltaTime_ = 0.02f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  timeScale_ = 1.0f;
  time_ = fixedTime_ = unscaledTime_ = fixedAccumulator_ = 0.0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

int Application::AddHook(FramePhase phase, std::function<void()> hook) {
  int id = g_nextHook++;
  HookTable& t = Hooks();
  if (t.running > 0)
    t.pending.emplace_back(static_cast<int>(phase), Hook{id, std::move(hook)});
  else
    t.phases[static_cast<int>(phase)].push_back(Hook{id, std::move(hook)});
  return id;
}

void Application::RemoveHook(int id) {
  HookTable& t = Hooks();
  // Pending hooks are not being walked, so one can be erased at once even during a run.
  std::erase_if(t.pending, [id](const auto& p) { return p.second.id == id; });
  for (auto& list : t.phases)
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].id == id) {
        if (t.running > 0) {
          list[i].fn = nullptr;  // swept out when the running phase ends
          t.dirty = true;
        } else {
          list.erase(list.begin() + static_cast<long>(i));
        }
        return;
      }
}

namespace {
struct Listener {
  int id;
  std::function<void(Application::LifecycleEvent)> fn;
};
std::vector<Listener>& Listeners() {
  static std::vector<Listener> l;
  return l;
}
int g_nextListener = 1;

void Raise(Application::LifecycleEvent e) {
  // A copy: listeners may add or remove listeners while they run.
  std::vector<Listener> now = Listeners();
  for (const Listener& l : now) {
    auto& live = Listeners();
    // Looked up again before each call, so a listener removed by an earlier one is skipped. One
    // added meanwhile waits for the next event.
    bool present = std::any_of(live.begin(), live.end(), [&](const Listener& x) { return x.id == l.id; });
    if (present && l.fn) l.fn(e);
  }
}
}  // namespace

int Application::AddLifecycleListener(std::function<void(LifecycleEvent)> listener) {
  int id = g_nextListener++;
  Listeners().push_back(Listener{id, std::move(listener)});
  return id;
}

void Application::RemoveLifecycleListener(int id) {
  std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void Application::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Set before the listeners run, so IsPaused already answers the new state to them.
  paused_ = paused;
  Raise(paused ? LifecycleEvent::Pause : LifecycleEvent::Resume);
}

void Application::NotifyQuitting() {
  Raise(LifecycleEvent::Quit);
}

void Application::Step(double frameSeconds) {
  World& world = World::Get();
  CoroutineScheduler& co = CoroutineScheduler::Get();
  inFrame_ = true;

  // 1. Time.
  float frame = static_cast<float>(std::max(0.0, frameSeconds));
  // The cap bounds the catch-up after a stall: a 1 s frame counts as 1/3 s, which at normal scale
  // is at most 17 fixed steps. Unscaled time still takes the whole second.
  float capped = std::min(frame, Time::maximumDeltaTime_);
  Time::unscaledDeltaTime_ = frame;
  Time::deltaTime_ = capped * Time::timeScale_;
  // Moves a fifth of the way to the new value, so 0.016 followed by 0.036 gives 0.020. The first
  // frame has nothing to blend with and takes its own time.
  Time::smoothDeltaTime_ = Time::frameCount_ == 0
                               ? Time::deltaTime_
                               : Time::smoothDeltaTime_ + (Time::deltaTime_ - Time::smoothDeltaTime_) * 0.2f;
  Time::unscaledTime_ += frame;
  Time::time_ += Time::deltaTime_;
  ++Time::frameCount_;

  // 2. Input.
  RunHooks(FramePhase::Input);

  // 3. Fixed steps.
  Time::fixedAccumulator_ += Time::deltaTime_;
  const double step = Time::fixedDeltaTime_;
  // The remainder carries over: at 1/60 s a first frame runs no step, and the second reaches
  // 0.0333, runs one and leaves 0.0133. The small tolerance keeps rounding from delaying a step
  // that is due, and a step of zero would never end the loop.
  while (step > 0.0 && Time::fixedAccumulator_ + 1e-9 >= step) {
    Time::fixedAccumulator_ -= step;
    Time::fixedTime_ += step;
    Time::inFixedStep_ = true;
    // Repeated in each step, so behaviours created in one step are started before the next.
    world.RunStarts();
    world.RunFixedUpdate();
    RunHooks(FramePhase::FixedStep);
    co.Resume(CoroutineScheduler::Pass::FixedStep);
    Time::inFixedStep_ = false;
  }

  // 4. Update.
  world.RunStarts();
  world.RunUpdate();
  co.Resume(CoroutineScheduler::Pass::Update);
  RunHooks(FramePhase::PostUpdate);

  // 5. Late update, drawing, end of frame.
  world.RunLateUpdate();
  RunHooks(FramePhase::Render);
  co.Resume(CoroutineScheduler::Pass::EndOfFrame);
  // Flushed on both sides of the load, so that destruction deferred during the load does not wait
  // for the next frame.
  world.FlushDestroyed();
  SceneManager::ProcessPendingLoad();
  world.FlushDestroyed();
  inFrame_ = false;
}

void Application::RunHeadlessFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(kHeadlessFrameSeconds);
}

bool Application::RunHeadlessUntil(const std::function<bool()>& done, int maxFrames) {
  // Tests before each frame and once after the last, so zero frames still gives an answer. Unlike
  // RunHeadlessFrames, it does not stop for a quit request.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step(kHeadlessFrameSeconds);
  }
  return done();
}

void Application::Reset() {
  World::Get().Reset();
  Input::Reset();  // a key or button held in one run must not leak into the next
  Time::Reset();
  quitRequested_ = false;
  // Cleared directly, so the listeners, which stay registered, get no Resume event.
  paused_ = false;
}

}  // namespace engine
