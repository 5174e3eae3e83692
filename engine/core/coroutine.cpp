#include "engine/core/coroutine.h"

#include <algorithm>
#include <cmath>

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
  uint64_t seq = 0;     // place in the start order
  uint32_t serial = 0;  // counts the stops at a wait
  uint32_t refs = 0;    // the scheduler's entries that name this task; it is freed only at 0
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
  task->seq = nextSeq_++;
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
    ++t->serial;
    ++t->refs;
    incoming_.push_back({t->seq, t, t->serial});
    break;
  }
  t->running = false;
  if (t->stack.empty() || t->state->stopped) Finish(t);
}

void CoroutineScheduler::Finish(detail::Task* t) {
  if (t->finished) return;
  t->finished = true;
  if (t->refs == 0) ++finishedListed_;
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

bool CoroutineScheduler::Goes(const detail::Task* t, Pass pass, uint64_t passStart, int frame) {
  if (t->suspendPass >= passStart) return false;  // suspended during this very pass
  // The waits checked after Update go on in a later frame than the one they began in,
  // whether they began in this pass or earlier in the frame (in Update, Start, OnEnable, an
  // input handler): a one-frame wait lasts a frame however it was reached.
  if (pass == Pass::Update && t->suspendFrame >= frame) return false;
  switch (t->wait) {
    case WaitKind::FixedStep: return pass == Pass::FixedStep;
    case WaitKind::EndOfFrame: return pass == Pass::EndOfFrame;
    case WaitKind::NextFrame: return pass == Pass::Update;
    case WaitKind::Seconds:
      return pass == Pass::Update && Time::time() + kTimeEpsilon >= t->target;
    case WaitKind::RealSeconds:
      return pass == Pass::Update && Time::unscaledTime() + kTimeEpsilon >= t->target;
    case WaitKind::Until:
      if (pass == Pass::Update) {
        bool holds = !t->condition || t->condition();
        return t->negate ? !holds : holds;
      }
      return false;
    case WaitKind::Task:
      return pass == Pass::Update && (!t->awaited || t->awaited->done);
    case WaitKind::None:
    case WaitKind::Nested: break;
  }
  return false;
}

void CoroutineScheduler::Resume(Pass pass) {
  const uint64_t passStart = ++passSerial_;
  const int frame = Time::frameCount();
  ++depth_;
  if (walking_ || walkEveryTask_) {
    ScanAll(pass, passStart, frame);
  } else {
    walking_ = true;
    FileIncoming();
    Walk(pass, passStart, frame);
    walking_ = false;
  }
  --depth_;
  if (depth_ == 0) Compact();
}

void CoroutineScheduler::ScanAll(Pass pass, uint64_t passStart, int frame) {
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    detail::Task* t = tasks_[i].get();
    if (t->finished || t->running || t->state->stopped) continue;
    if (Goes(t, pass, passStart, frame)) RunTask(t);
  }
}

bool CoroutineScheduler::Current(const Watch& w) const {
  return !w.task->finished && w.task->serial == w.serial;
}

void CoroutineScheduler::Drop(const Watch& w) {
  detail::Task* t = w.task;
  if (--t->refs == 0 && t->finished) ++finishedListed_;
}

void CoroutineScheduler::FileIncoming() {
  for (const Watch& w : incoming_) {
    if (!Current(w)) {
      Drop(w);
      continue;
    }
    int list = -1;
    switch (w.task->wait) {
      case WaitKind::FixedStep: list = kFixedList; break;
      case WaitKind::EndOfFrame: list = kEndList; break;
      case WaitKind::NextFrame:
      case WaitKind::RealSeconds:
      case WaitKind::Until:
      case WaitKind::Task: list = kUpdateList; break;
      case WaitKind::Seconds:
        // A target that is not a number is never reached.
        if (std::isnan(w.task->target)) break;
        timers_.push_back({w.task->target, w});
        std::push_heap(timers_.begin(), timers_.end(),
                       [](const Timer& a, const Timer& b) { return a.target > b.target; });
        continue;
      case WaitKind::None:
      case WaitKind::Nested: break;  // nothing resumes these
    }
    if (list < 0) {
      Drop(w);
      continue;
    }
    std::vector<Watch>& l = lists_[list];
    if (!l.empty() && l.back().seq > w.seq) unsorted_[list] = true;
    l.push_back(w);
  }
  incoming_.clear();
  for (int i = 0; i < kListCount; ++i) {
    if (!unsorted_[i]) continue;
    // A task has one current entry at most; the order among a task's stale ones is of no
    // matter.
    std::sort(lists_[i].begin(), lists_[i].end(),
              [](const Watch& a, const Watch& b) { return a.seq < b.seq; });
    unsorted_[i] = false;
  }
}

void CoroutineScheduler::Walk(Pass pass, uint64_t passStart, int frame) {
  const auto later = [](const Timer& a, const Timer& b) { return a.target > b.target; };
  // Game time stands still during a pass, so the timers due now are known before the walk;
  // the test is the one Goes makes.
  due_.clear();
  if (pass == Pass::Update) {
    while (!timers_.empty() && Time::time() + kTimeEpsilon >= timers_.front().target) {
      std::pop_heap(timers_.begin(), timers_.end(), later);
      const Watch w = timers_.back().watch;
      timers_.pop_back();
      if (Current(w))
        due_.push_back(w);
      else
        Drop(w);
    }
    std::sort(due_.begin(), due_.end(), [](const Watch& a, const Watch& b) { return a.seq < b.seq; });
  }
  // The pass's list and the due timers, merged by start order. Nothing is filed into either
  // during the walk (stops made meanwhile wait in incoming_), so both may be walked in place;
  // entries of tasks that go on, or stand no more, are taken out.
  std::vector<Watch>& list = lists_[pass == Pass::FixedStep ? kFixedList
                                    : pass == Pass::Update  ? kUpdateList
                                                            : kEndList];
  const size_t n = list.size();
  size_t i = 0, j = 0, kept = 0;
  while (i < n || j < due_.size()) {
    const bool fromTimers = i == n || (j < due_.size() && due_[j].seq < list[i].seq);
    const Watch w = fromTimers ? due_[j++] : list[i++];
    detail::Task* t = w.task;
    const bool current = Current(w);
    if (current && !t->running && !t->state->stopped && Goes(t, pass, passStart, frame)) {
      Drop(w);
      RunTask(t);
      continue;
    }
    if (!current) {
      Drop(w);
    } else if (fromTimers) {
      // Due but not going yet (begun in this frame, or mid-step): it stays on the heap.
      timers_.push_back({t->target, w});
      std::push_heap(timers_.begin(), timers_.end(), later);
    } else {
      list[kept++] = w;
    }
  }
  list.resize(kept);
  due_.clear();
}

void CoroutineScheduler::Compact() {
  // Most calls come from starting a coroutine while none has ended: nothing to take out.
  if (finishedListed_ == 0) return;
  finishedListed_ = 0;
  // A finished task that entries still name stays until the last of them is dropped.
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const std::unique_ptr<detail::Task>& t) {
                                return t->finished && t->refs == 0;
                              }),
               tasks_.end());
}

void CoroutineScheduler::Clear() {
  for (auto& t : tasks_) {
    t->state->stopped = true;
    if (!t->running) Finish(t.get());
  }
  // Outside a walk the entries can go at once (during one, the walk drops them).
  if (!walking_) {
    for (const Watch& w : incoming_) Drop(w);
    incoming_.clear();
    for (auto& list : lists_) {
      for (const Watch& w : list) Drop(w);
      list.clear();
    }
    for (const Timer& timer : timers_) Drop(timer.watch);
    timers_.clear();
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
