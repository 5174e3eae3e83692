#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Coroutine;

namespace detail {
struct Task;
// Shared between a running coroutine and the handles to it.
struct TaskState {
  bool done = false;
  bool stopped = false;
  Task* task = nullptr;
};
}  // namespace detail

// The waits a coroutine can co_await. Each resumes in a fixed phase of the frame:
//   WaitForFixedUpdate            after a fixed step's FixedUpdate and physics
//   WaitForNextFrame              after the next frame's Update
//   WaitForSeconds                after Update, once that much scaled game time has passed
//   WaitForSecondsRealtime        after Update, once that much unscaled time has passed
//   WaitUntil / WaitWhile         after Update; the condition is checked at once when awaited and
//                                 then once per frame, and the coroutine goes on in the same
//                                 frame if it already holds
//   WaitForEndOfFrame             after rendering, at the end of the current frame
//   another Coroutine             runs nested, to its end, before the awaiting one goes on
//   a CoroutineHandle             waits (checked after Update) until that coroutine has ended
// The waits checked after Update never go on in the frame they began in, wherever in that
// frame they began (Update, Start, OnEnable, an input handler, a coroutine); a condition that
// does not hold when awaited is next checked in the following frame. The fixed-step and
// end-of-frame waits last until the next pass of their phase, which may come later in the
// same frame.
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
namespace detail {
// A condition on its way into a wait. g++ 12 destroys the temporaries of a co_await operand
// twice, so the wait object itself stays trivially destructible: it carries the condition
// through a plain pointer, which awaiting it takes over. For the same reason a condition whose
// own captures need destroying (a string, a shared pointer) cannot be written inside the
// co_await: name it first (`auto ready = [s] {...}; co_await WaitUntil{ready};`).
struct ConditionCarrier {
  ConditionCarrier() = default;
  template <class F, class = std::enable_if_t<!std::is_base_of_v<ConditionCarrier, std::decay_t<F>>>>
  ConditionCarrier(F&& f) {  // NOLINT: converts like the std::function it carries
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>> ||
                      std::is_same_v<std::decay_t<F>, std::function<bool()>>,
                  "a condition owning what it captures must be named before it is awaited");
    if constexpr (std::is_same_v<std::decay_t<F>, std::function<bool()>>) {
      if (!f) return;
    }
    condition = new std::function<bool()>(std::forward<F>(f));
  }
  // Owned until awaited (the awaiter takes it and leaves null here).
  std::function<bool()>* condition = nullptr;
};
}  // namespace detail

struct WaitUntil : detail::ConditionCarrier {
  using ConditionCarrier::ConditionCarrier;
};
struct WaitWhile : detail::ConditionCarrier {
  using ConditionCarrier::ConditionCarrier;
};

// A handle to a started coroutine: asks whether it still runs, stops it, or is awaited.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  bool IsRunning() const { return state_ && !state_->done; }
  bool IsDone() const { return !state_ || state_->done; }
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const CoroutineHandle& o) const { return state_ == o.state_; }

 private:
  friend class CoroutineScheduler;
  friend class Coroutine;
  explicit CoroutineHandle(std::shared_ptr<detail::TaskState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TaskState> state_;
};

// The return type of every multi-frame sequence:
//   Coroutine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
// A Coroutine does nothing until it is started on a behaviour or awaited by another coroutine.
// Write sequences as member functions or free functions that take arguments by value: a
// lambda's captures are not part of the coroutine frame.
class Coroutine {
 public:
  enum class WaitKind : uint8_t {
    None,
    Nested,
    NextFrame,
    Seconds,
    RealSeconds,
    EndOfFrame,
    FixedStep,
    Until,
    Task
  };

  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Writes a wait into the task that runs the awaiting coroutine.
  struct WaitAwaiter {
    promise_type* promise;
    WaitKind kind;
    double target = 0.0;
    std::function<bool()> condition;
    bool negate = false;
    std::shared_ptr<detail::TaskState> awaited;
    bool ready = false;

    bool await_ready() const noexcept { return ready; }
    void await_suspend(Handle) noexcept;
    void await_resume() const noexcept {}
  };

  struct NestedAwaiter {
    promise_type* parent;
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::Task* task = nullptr;
    std::exception_ptr exception;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    WaitAwaiter await_transform(WaitForNextFrame);
    WaitAwaiter await_transform(WaitForEndOfFrame);
    WaitAwaiter await_transform(WaitForFixedUpdate);
    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitUntil&& w) { return AwaitCondition(w, false); }
    WaitAwaiter await_transform(WaitUntil& w) { return AwaitCondition(w, false); }
    WaitAwaiter await_transform(WaitWhile&& w) { return AwaitCondition(w, true); }
    WaitAwaiter await_transform(WaitWhile& w) { return AwaitCondition(w, true); }
    WaitAwaiter AwaitCondition(detail::ConditionCarrier& w, bool negate);
    WaitAwaiter await_transform(const CoroutineHandle& h);
    NestedAwaiter await_transform(Coroutine&& child);
  };

  Coroutine() = default;
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (h_) h_.destroy();
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  friend class CoroutineScheduler;
  explicit Coroutine(Handle h) : h_(h) {}
  Handle Release() { return std::exchange(h_, {}); }
  Handle h_;
};

// Runs every started coroutine from the frame loop. Waiting coroutines are resumed from the
// scheduler's own loop (nested ones too), never by recursion, so a long chain of coroutines that
// finish at once needs no stack.
class CoroutineScheduler {
 public:
  enum class Pass { FixedStep, Update, EndOfFrame };

  static CoroutineScheduler& Get();

  // host may be null for coroutines that belong to no behaviour (engine services, tests).
  CoroutineHandle Start(Behaviour* host, Coroutine routine);
  void Stop(const CoroutineHandle& handle);
  void StopAll(Behaviour* host);
  // Goes on with the coroutines whose wait ends in this pass, in the order they were started.
  // A pass visits only those that may go on in it: the ones waiting for its phase (filed when
  // they stopped) and, of the scaled-time waits, only those whose time has come.
  void Resume(Pass pass);
  // Destroys every coroutine without running it further (used when the world is reset).
  void Clear();
  size_t RunningCount() const;
  // Makes every pass walk all coroutines instead of only those filed for it (the same order
  // and outcome, slower): lets tests hold the two against each other.
  void SetWalkEveryTaskForTesting(bool on) { walkEveryTask_ = on; }

 private:
  // A coroutine's stop at a wait, as filed for the passes. It stands only while the task still
  // waits there: a task that went on and stopped again is filed anew (`serial` tells them
  // apart). Every entry keeps its task listed (see Task::refs).
  struct Watch {
    uint64_t seq;  // the task's place in the start order
    detail::Task* task;
    uint32_t serial;
  };
  struct Timer {
    double target;
    Watch watch;
  };
  enum { kFixedList, kUpdateList, kEndList, kListCount };

  // Whether a task that was not finished, running or stopped would go on in this pass.
  static bool Goes(const detail::Task* t, Pass pass, uint64_t passStart, int frame);
  // A walk of every task, for a pass begun while another pass is being walked.
  void ScanAll(Pass pass, uint64_t passStart, int frame);
  void Walk(Pass pass, uint64_t passStart, int frame);
  void FileIncoming();
  bool Current(const Watch& w) const;
  void Drop(const Watch& w);
  void RunTask(detail::Task* task);
  void Finish(detail::Task* task);
  void Compact();
  std::vector<std::unique_ptr<detail::Task>> tasks_;  // in start order
  // Finished tasks still in tasks_ that no entry lists any more (Compact takes them out).
  size_t finishedListed_ = 0;
  int depth_ = 0;
  bool walking_ = false;
  bool walkEveryTask_ = false;
  uint64_t passSerial_ = 1;
  uint64_t nextSeq_ = 0;
  std::vector<Watch> incoming_;           // stops since the last filing, in the order they happened
  std::vector<Watch> lists_[kListCount];  // per pass, in start order (with stale entries)
  bool unsorted_[kListCount] = {};
  std::vector<Timer> timers_;  // scaled-time waits: a heap, earliest target on top
  std::vector<Watch> due_;     // the timers due in the current update pass
  friend struct Coroutine::WaitAwaiter;
  friend struct Coroutine::NestedAwaiter;
};

}  // namespace engine
