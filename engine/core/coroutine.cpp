#include "engine/core/coroutine.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
struct Task {
  std::vector<Coroutine::Handle> stack;  // innermost last
  Behaviour* host = nullptr;
  Coroutine::WaitKind wait = Coroutine::WaitKind::None;
  double target = 0.0;
  std::function<bool()> condition;
  bool negate = false;
  std::shared_ptr<TaskState> awaited;
  uint64_t suspendPass = 0;  // the scheduler pass the task last stopped in
  int suspendFrame = 0;       // and the frame
  std::shared_ptr<TaskState> state;
  bool running = false;
  bool finished = false;
};
}  // namespace detail

namespace {
// Time differences below this count as reached, so 30 frames of 1/60 s make half a second.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

using WaitKind = Coroutine::WaitKind;

static Coroutine::WaitAwaiter MakeWait(Coroutine::promise_type* p, WaitKind kind,
                                       double target = 0.0) {
  Coroutine::WaitAwaiter a{p, kind, target, {}, false, {}, false};
  return a;
}

void Coroutine::WaitAwaiter::await_suspend(Handle) noexcept {
  detail::Task* t = promise->task;
  t->wait = kind;
  t->target = target;
  t->condition = std::move(condition);
  t->negate = negate;
  t->awaited = std::move(awaited);
}

void Coroutine::NestedAwaiter::await_suspend(Handle) noexcept {
  detail::Task* t = parent->task;
  child.promise().task = t;
  t->stack.push_back(child);
  t->wait = WaitKind::Nested;
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForNextFrame) {
  return MakeWait(this, WaitKind::NextFrame);
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForEndOfFrame) {
  return MakeWait(this, WaitKind::EndOfFrame);
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
  return MakeWait(this, WaitKind::FixedStep);
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
  return MakeWait(this, WaitKind::Seconds, Time::time() + static_cast<double>(w.seconds));
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return MakeWait(this, WaitKind::RealSeconds, Time::unscaledTime() + static_cast<double>(w.seconds));
}
Coroutine::WaitAwaiter Coroutine::promise_type::AwaitCondition(detail::ConditionCarrier& w,
                                                                bool negate) {
  WaitAwaiter a = MakeWait(this, WaitKind::Until);
  std::unique_ptr<std::function<bool()>> owned(std::exchange(w.condition, nullptr));
  if (owned) a.condition = std::move(*owned);
  a.ready = !a.condition || (a.condition() != negate);
  a.negate = negate;
  return a;
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const CoroutineHandle& h) {
  WaitAwaiter a = MakeWait(this, WaitKind::Task);
  a.ready = h.IsDone();
  a.awaited = h.state_;
  return a;
}
Coroutine::NestedAwaiter Coroutine::promise_type::await_transform(Coroutine&& child) {
  return {this, child.Release()};
}

CoroutineScheduler& CoroutineScheduler::Get() {
  static CoroutineScheduler s;
  return s;
}

CoroutineHandle CoroutineScheduler::Start(Behaviour* host, Coroutine routine) {
  auto state = std::make_shared<detail::TaskState>();
  CoroutineHandle handle(state);
  Coroutine::Handle h = routine.Release();
  if (!h) {
    state->done = true;
    return handle;
  }
  auto task = std::make_unique<detail::Task>();
  task->host = host;
  task->state = state;
  state->task = task.get();
  h.promise().task = task.get();
  task->stack.push_back(h);
  if (host) ++host->coroutineCount_;
  detail::Task* raw = task.get();
  tasks_.push_back(std::move(task));
  ++depth_;
  RunTask(raw);
  --depth_;
  if (depth_ == 0) Compact();
  return handle;
}

void CoroutineScheduler::RunTask(detail::Task* t) {
  t->running = true;
  while (!t->stack.empty() && !t->state->stopped) {
    Coroutine::Handle h = t->stack.back();
    t->wait = WaitKind::None;
    h.resume();
    if (h.promise().exception) {
      try {
        std::rethrow_exception(h.promise().exception);
      } catch (const std::exception& e) {
        Log::Error("Coroutine stopped by an exception: {}", e.what());
      } catch (...) {
        Log::Error("Coroutine stopped by an exception");
      }
      t->state->stopped = true;
      break;
    }
    if (h.done()) {
      t->stack.pop_back();
      h.destroy();
      continue;  // the awaiting coroutine goes on at once
    }
    if (t->wait == WaitKind::Nested) continue;  // a child was pushed: run it now
    t->suspendPass = passSerial_;
    t->suspendFrame = Time::frameCount();
    break;
  }
  t->running = false;
  if (t->stack.empty() || t->state->stopped) Finish(t);
}

void CoroutineScheduler::Finish(detail::Task* t) {
  if (t->finished) return;
  t->finished = true;
  ++finishedListed_;
  t->state->done = true;
  t->state->task = nullptr;
  if (t->host) --t->host->coroutineCount_;
  t->host = nullptr;
  // Destroy innermost first; destructors of locals may stop other coroutines, which is safe.
  auto stack = std::move(t->stack);
  t->stack.clear();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
  t->condition = nullptr;
  t->awaited.reset();
}

void CoroutineScheduler::Stop(const CoroutineHandle& handle) {
  if (!handle.state_ || handle.state_->done) return;
  handle.state_->stopped = true;
  detail::Task* t = handle.state_->task;
  if (t && !t->running) Finish(t);
}

void CoroutineScheduler::StopAll(Behaviour* host) {
  if (!host || host->coroutineCount_ == 0) return;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    detail::Task* t = tasks_[i].get();
    if (t->host == host && !t->finished) {
      t->state->stopped = true;
      // The host may be about to go away: let go of it now even if the task is mid-step.
      --host->coroutineCount_;
      t->host = nullptr;
      if (!t->running) Finish(t);
    }
  }
}

void CoroutineScheduler::Resume(Pass pass) {
  const uint64_t passStart = ++passSerial_;
  const int frame = Time::frameCount();
  ++depth_;
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    detail::Task* t = tasks_[i].get();
    if (t->finished || t->running || t->state->stopped) continue;
    if (t->suspendPass >= passStart) continue;  // suspended during this very pass
    // The waits checked after Update go on in a later frame than the one they began in,
    // whether they began in this pass or earlier in the frame (in Update, Start, OnEnable, an
    // input handler): a one-frame wait lasts a frame however it was reached.
    if (pass == Pass::Update && t->suspendFrame >= frame) continue;
    bool go = false;
    switch (t->wait) {
      case WaitKind::FixedStep: go = pass == Pass::FixedStep; break;
      case WaitKind::EndOfFrame: go = pass == Pass::EndOfFrame; break;
      case WaitKind::NextFrame: go = pass == Pass::Update; break;
      case WaitKind::Seconds:
        go = pass == Pass::Update && Time::time() + kTimeEpsilon >= t->target;
        break;
      case WaitKind::RealSeconds:
        go = pass == Pass::Update && Time::unscaledTime() + kTimeEpsilon >= t->target;
        break;
      case WaitKind::Until:
        if (pass == Pass::Update) {
          bool holds = !t->condition || t->condition();
          go = t->negate ? !holds : holds;
        }
        break;
      case WaitKind::Task:
        go = pass == Pass::Update && (!t->awaited || t->awaited->done);
        break;
      case WaitKind::None:
      case WaitKind::Nested: break;
    }
    if (go) RunTask(t);
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void CoroutineScheduler::Compact() {
  // Most calls come from starting a coroutine while none has ended: nothing to take out.
  if (finishedListed_ == 0) return;
  finishedListed_ = 0;
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<detail::Task>& t) { return t->finished; }),
               tasks_.end());
}

void CoroutineScheduler::Clear() {
  for (auto& t : tasks_) {
    t->state->stopped = true;
    if (!t->running) Finish(t.get());
  }
  if (depth_ == 0) Compact();
}

size_t CoroutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (!t->finished) ++n;
  return n;
}

}  // namespace engine
