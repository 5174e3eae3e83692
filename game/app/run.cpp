/*
 * Builds each kind of run as a coroutine that shares a Run object with the caller. The factories
 * pass a body to Start, which creates the Run and hands the body to CoroutineHelper. The body
 * waits, calls the action and sets isDone, which ExecuteWhenDone and WaitFor poll once per frame.
 * Abort cancels no pending wait: a body sees the flag only when it resumes.
 */
#include "game/app/run.h"

#include <climits>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/app/coroutine_helper.h"

using engine::Coroutine;
using engine::WaitForEndOfFrame;
using engine::WaitForFixedUpdate;
using engine::WaitForNextFrame;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;

namespace {

// Waits `seconds` of scaled time, or, for a negative value, its nearest whole number of frames
// (at least `minFrames`).
Coroutine WaitSecondsOrFrames(float seconds, int minFrames) {
  if (seconds > 0.0f) {
    co_await WaitForSeconds{seconds};
    co_return;
  }
  // Zero lands here as well: as an interval it is raised to 1 frame, as an initial delay it waits
  // for none. -3 waits 3 frames.
  int frames = engine::Mathf::RoundToInt(-seconds);
  if (frames < minFrames) frames = minFrames;
  for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
}

// An aborted run skips the action but is still marked done, so those waiting on it are released.
// The flag is set after the action, which therefore sees its own run as unfinished.
void Finish(const RunRef& r, const Run::Action& a) {
  if (!r->abort && a) a();
  r->isDone = true;
}

Coroutine AfterBody(RunRef r, float delay, Run::Action a) {
  co_await WaitForSeconds{delay};
  Finish(r, a);
}

Coroutine AfterRealtimeBody(RunRef r, float delay, Run::Action a) {
  co_await WaitForSecondsRealtime{delay};
  Finish(r, a);
}

Coroutine AfterCoroutineBody(RunRef r, Coroutine seq, Run::Action a) {
  co_await std::move(seq);
  Finish(r, a);
}

Coroutine NextFrameBody(RunRef r, Run::Action a) {
  co_await WaitForEndOfFrame{};
  Finish(r, a);
}

Coroutine NextUpdateBody(RunRef r, Run::Action a) {
  co_await WaitForNextFrame{};
  Finish(r, a);
}

Coroutine NextFixedUpdateBody(RunRef r, Run::Action a) {
  co_await WaitForFixedUpdate{};
  Finish(r, a);
}

Coroutine EachFrameBody(RunRef r, Run::Action a) {
  for (;;) {
    // Tested before each call, so an abort made inside the action ends the run on the next frame.
    if (r->abort || !a) {
      r->isDone = true;
      co_return;
    }
    a();
    co_await WaitForNextFrame{};
  }
}

Coroutine EveryBody(RunRef r, float initialDelay, float interval, int count, Run::Action a) {
  co_await WaitSecondsOrFrames(initialDelay, 0);
  // A count of 0 is replaced by a very large one; a negative count stays and ends the run before
  // its first call.
  long long remaining = count == 0 ? INT_MAX : count;
  for (;;) {
    if (remaining <= 0 || r->abort || !a) {
      r->isDone = true;
      co_return;
    }
    a();
    // The wait follows the last call too: with no initial delay, an interval of 1 and a count of
    // 3, calls come at about 0, 1 and 2 seconds and the run is done at 3.
    co_await WaitSecondsOrFrames(interval, 1);
    --remaining;
  }
}

Coroutine LerpBody(RunRef r, float duration, std::function<void(float)> a) {
  float t = 0.0f;
  for (;;) {
    // With a duration of 0.5 and frames of 0.2 seconds, t goes 0.4, 0.8, then 1.2 clamped to 1. A
    // duration of 0 or less jumps straight to 1, which also avoids the division.
    t = duration > 0.0f ? engine::Mathf::Clamp(t + engine::Time::deltaTime() / duration, 0.0f, 1.0f)
                        : 1.0f;
    // Abort only mutes the calls; the loop still runs until t reaches 1.
    if (!r->abort && a) a(t);
    // The run is marked done one frame after the action has received 1.
    co_await WaitForNextFrame{};
    if (t >= 1.0f) break;
  }
  r->isDone = true;
}

Coroutine WaitBody(RunRef r, std::function<bool()> condition, Run::Action a) {
  co_await WaitUntil{std::move(condition)};
  Finish(r, a);
}

Coroutine SequenceBody(RunRef r, Coroutine seq) {
  co_await std::move(seq);
  r->isDone = true;
}

// Holding first by shared pointer keeps that run alive while it is polled. An aborted first run
// also counts once it is done.
Coroutine WhenDoneBody(RunRef self, RunRef first, Run::Action a) {
  while (!first->isDone) co_await WaitForNextFrame{};
  if (!self->abort && a) a();
}

Coroutine WaitForBody(RunRef r) {
  while (!r->isDone) co_await WaitForNextFrame{};
}

}  // namespace

// The body is invoked before Start returns, so the factories' lambdas may capture their arguments
// by reference; the arguments are then moved into coroutine parameters, which live as long as the
// coroutine.
RunRef Run::Start(std::function<engine::Coroutine(RunRef)> body) {
  auto run = std::make_shared<Run>();
  run->isDone = false;
  run->action_ = CoroutineHelper::Get()->StartCoroutine(body(run));
  return run;
}

RunRef Run::After(float delay, Action action) {
  return Start([&](RunRef r) { return AfterBody(std::move(r), delay, std::move(action)); });
}

RunRef Run::AfterRealtime(float delay, Action action, std::string label) {
  RunRef r = Start(
      [&](RunRef run) { return AfterRealtimeBody(std::move(run), delay, std::move(action)); });
  // The label is attached after the run has started.
  r->CalleeName = std::move(label);
  return r;
}

RunRef Run::AfterCoroutine(engine::Coroutine sequence, Action action) {
  return Start([&](RunRef r) {
    return AfterCoroutineBody(std::move(r), std::move(sequence), std::move(action));
  });
}

RunRef Run::NextFrame(Action action) {
  return Start([&](RunRef r) { return NextFrameBody(std::move(r), std::move(action)); });
}

RunRef Run::NextUpdate(Action action) {
  return Start([&](RunRef r) { return NextUpdateBody(std::move(r), std::move(action)); });
}

RunRef Run::NextFixedUpdate(Action action) {
  return Start([&](RunRef r) { return NextFixedUpdateBody(std::move(r), std::move(action)); });
}

RunRef Run::EachFrame(Action action) {
  return Start([&](RunRef r) { return EachFrameBody(std::move(r), std::move(action)); });
}

RunRef Run::Every(float initialDelay, float interval, Action action) {
  return Every(initialDelay, interval, 0, std::move(action));
}

RunRef Run::Every(float initialDelay, float interval, int count, Action action) {
  return Start([&](RunRef r) {
    return EveryBody(std::move(r), initialDelay, interval, count, std::move(action));
  });
}

RunRef Run::Lerp(float duration, std::function<void(float)> action) {
  return Start([&](RunRef r) { return LerpBody(std::move(r), duration, std::move(action)); });
}

RunRef Run::Wait(std::function<bool()> condition, Action action) {
  return Start([&](RunRef r) {
    return WaitBody(std::move(r), std::move(condition), std::move(action));
  });
}

RunRef Run::Coroutine(engine::Coroutine sequence) {
  return Start([&](RunRef r) { return SequenceBody(std::move(r), std::move(sequence)); });
}

RunRef Run::ExecuteWhenDone(Action action) {
  // shared_from_this requires this run to be owned by a shared_ptr already, as those made by Start
  // are.
  RunRef first = shared_from_this();
  return Start([&](RunRef r) { return WhenDoneBody(std::move(r), first, std::move(action)); });
}

engine::CoroutineHandle Run::WaitFor() {
  return CoroutineHelper::Get()->StartCoroutine(WaitForBody(shared_from_this()));
}
