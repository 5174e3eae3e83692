/*
 * Checks the timing of runs: delayed, repeated, per-frame and interpolated callbacks, plus waits
 * on conditions and coroutines. Tests start a run, step the engine by a set number of frames and
 * compare the frame or order in which callbacks fired. Frames steps by 1/60 s, so 60 frames make a
 * second; Frame takes an explicit length. Cases also cover aborting, what IsDone reports, and how
 * long a run keeps its captured data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/app/coroutine_helper.h"
#include "game/app/game_util.h"
#include "game/app/run.h"
#include "tests/support/fixtures.h"

using engine::Time;

class RunTest : public velmora::test::WorldTest {};

TEST_F(RunTest, AfterAbortedNeverCallsButStillEndsOnTime) {
  int calls = 0;
  RunRef r = Run::After(0.5f, [&] { ++calls; });
  // Aborting drops the callback but not the timer, so the run is still unfinished after 29 frames.
  r->Abort();
  Frames(29);
  EXPECT_FALSE(r->IsDone());
  Frames(1);  // 30 frames of 1/60 s: half a second
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(calls, 0);
}

TEST_F(RunTest, AfterScaledAndRealtime) {
  int scaled = -1, real = -1;
  // At double speed one scaled second passes in 30 frames, while the realtime run still takes 60.
  Time::SetTimeScale(2.0f);
  int start = Time::frameCount();
  RunRef a = Run::After(1.0f, [&] { scaled = Time::frameCount() - start; });
  RunRef b = Run::AfterRealtime(1.0f, [&] { real = Time::frameCount() - start; }, "label");
  EXPECT_EQ(b->CalleeName, "label");
  Frames(61);
  EXPECT_EQ(scaled, 30);
  EXPECT_EQ(real, 60);
}

TEST_F(RunTest, EveryCountsFramesWhenNegative) {
  std::vector<int> at;
  int start = Time::frameCount();
  // The arguments are the first delay, the interval, the number of calls and the action. An
  // interval of -3 means every three frames, and a delay of 0 makes the first call at once.
  RunRef r = Run::Every(0.0f, -3.0f, 4, [&] { at.push_back(Time::frameCount() - start); });
  // Well past the fourth call at frame 9, to show that the limit holds.
  Frames(20);
  EXPECT_EQ(at, (std::vector<int>{0, 3, 6, 9}));
  EXPECT_TRUE(r->IsDone());
}

TEST_F(RunTest, EveryWithoutLimitUntilAborted) {
  std::vector<int> at;
  int start = Time::frameCount();
  // The first call comes after two seconds, at frame 120, then one every 60 frames; a count of 0
  // sets no limit.
  RunRef r = Run::Every(2.0f, 1.0f, 0, [&] { at.push_back(Time::frameCount() - start); });
  // Stops at frame 299, one short of the call due at 300.
  Frames(60 * 5 - 1);
  EXPECT_EQ(at, (std::vector<int>{120, 180, 240}));
  r->Abort();
  Frames(60 * 2);
  EXPECT_EQ(at.size(), 3u);
  EXPECT_TRUE(r->IsDone());
  // A negative initial delay counts frames too; an interval of 0 means every frame.
  std::vector<int> at2;
  start = Time::frameCount();
  RunRef r2 = Run::Every(-2.0f, 0.0f, 3, [&] { at2.push_back(Time::frameCount() - start); });
  Frames(10);
  EXPECT_EQ(at2, (std::vector<int>{2, 3, 4}));
}

TEST_F(RunTest, LerpAt50FpsEndsAtExactlyOne) {
  Frame(0.02);  // a frame of 1/50 s so the run starts with that frame time
  std::vector<float> seen;
  RunRef r = Run::Lerp(1.0f, [&](float t) { seen.push_back(t); });
  for (int i = 0; i < 60; ++i) Frame(0.02);
  // Fifty steps of 0.02 make one second; the margin of one allows for rounding in the accumulated
  // time.
  ASSERT_GE(seen.size(), 49u);
  EXPECT_LE(seen.size(), 51u);
  // The run takes its first step at once, using the length of the frame before it.
  EXPECT_FLOAT_EQ(seen.front(), 0.02f);
  // Compared exactly, because the last step must deliver 1 and not a value just beside it.
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_TRUE(r->IsDone());
  // Strictly rising values also rule out a second call with 1.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

TEST_F(RunTest, EachFrameStartsInTheFrameItIsCreated) {
  int calls = 0;
  RunRef r = Run::EachFrame([&] { ++calls; });
  // No frame has run since the creation, so this first call was made by EachFrame itself.
  EXPECT_EQ(calls, 1);
  Frames(3);
  EXPECT_EQ(calls, 4);
  r->Abort();
  Frames(1);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(r->IsDone());
}

TEST_F(RunTest, OneShotPhases) {
  std::vector<std::string> order;
  struct Marker : engine::Behaviour {
    std::vector<std::string>* out = nullptr;
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
  };
  auto* m = engine::GameObject::Create("m")->AddComponent<Marker>();
  m->out = &order;
  // Takes the new component through its first frame; what that records is then thrown away.
  Frame(0.0);
  order.clear();
  // Registered in a different order from the expected one, so the result reflects the phases of a
  // frame and not the order of the calls.
  Run::NextFrame([&] { order.push_back("nextframe"); });
  Run::NextUpdate([&] { order.push_back("nextupdate"); });
  Run::NextFixedUpdate([&] { order.push_back("fixed"); });
  Frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "nextupdate", "late", "nextframe"}));
}

// Runs created inside a frame (in Update or Start) count their frames from that frame: a wait of
// one frame ends in the next one, never in the frame's own coroutine pass.
TEST_F(RunTest, RunsCreatedInsideAFrameWaitWholeFrames) {
  struct Starter : engine::Behaviour {
    bool inStart = false;
    std::function<void()> begin;
    int frame = -1;  // the frame the run was created in
    void Go() {
      // Update comes every frame, but the run may be created once.
      if (frame != -1) return;
      // Recorded before begin(), because some runs call their action immediately and the action
      // subtracts this number.
      frame = Time::frameCount();
      begin();
    }
    void Start() override {
      if (inStart) Go();
    }
    void Update() override {
      if (!inStart) Go();
    }
  };
  struct Case {
    const char* name;
    std::function<RunRef(std::function<void()>)> make;  // the action marks the frame it ran in
    std::vector<int> frames;                          // frames since creation of the calls
  };
  // The lerp lasts slightly less than four frames, so that rounding cannot push its end into a
  // fifth step.
  const std::vector<Case> cases = {
      {"NextUpdate", [](auto a) { return Run::NextUpdate(a); }, {1}},
      {"After(0)", [](auto a) { return Run::After(0.0f, a); }, {1}},
      {"NextFrame", [](auto a) { return Run::NextFrame(a); }, {0}},
      {"EachFrame", [](auto a) { return Run::EachFrame(a); }, {0, 1, 2, 3, 4, 5}},
      {"Every(0, 0, 3)", [](auto a) { return Run::Every(0.0f, 0.0f, 3, a); }, {0, 1, 2}},
      {"Every(0, -2, 3)", [](auto a) { return Run::Every(0.0f, -2.0f, 3, a); }, {0, 2, 4}},
      {"Lerp(4 frames)",
       [](auto a) { return Run::Lerp(4.0f / 60.0f - 1e-4f, [a](float) { a(); }); }, {0, 1, 2, 3}},
  };
  for (bool inStart : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (inStart ? " from Start" : " from Update"));
      std::vector<int> seen;
      RunRef run;
      auto* s = engine::GameObject::Create("starter")->AddComponent<Starter>();
      s->inStart = inStart;
      // The action refers to locals of this iteration, so the run must not outlive it.
      s->begin = [&] {
        run = c.make([&] { seen.push_back(Time::frameCount() - s->frame); });
      };
      Frames(6);
      EXPECT_EQ(seen, c.frames);
      // EachFrame would otherwise go on calling an action whose captured locals are gone.
      if (run) run->Abort();
      engine::DestroyImmediate(s->gameObject());
    }
  }
}

TEST_F(RunTest, WaitCoroutineAndWhenDone) {
  bool flag = false;
  int waited = 0, after = 0, whenDone = 0;
  RunRef w = Run::Wait([&] { return flag; }, [&] { ++waited; });
  RunRef when = w->ExecuteWhenDone([&] { ++whenDone; });
  Frames(3);
  EXPECT_EQ(waited, 0);
  flag = true;
  Frames(2);
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(whenDone, 1);
  // ExecuteWhenDone returns a run of its own, separate from the one it follows.
  EXPECT_FALSE(when->IsDone()) << "the follow-up run never reports done";

  // A condition owning what it captures is kept while waiting and freed once.
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owner;
  // The string is too long for the inline buffer of common implementations, so the capture owns
  // heap memory besides the shared pointer.
  RunRef held = Run::Wait([owner, text = std::string(40, 'x')] { return *owner == 8; }, [] {});
  Frames(2);
  *owner = 8;
  // From here the waiting condition holds the last reference to the number.
  owner.reset();
  EXPECT_FALSE(watch.expired()) << "the waiting condition holds its capture";
  Frames(2);
  EXPECT_TRUE(held->IsDone());
  // `held` still exists, so the capture was released when the run finished and not when its handle
  // went away.
  EXPECT_TRUE(watch.expired());

  struct S {
    static engine::Coroutine TwoFrames() {
      co_await engine::WaitForNextFrame{};
      co_await engine::WaitForNextFrame{};
    }
  };
  RunRef c = Run::AfterCoroutine(S::TwoFrames(), [&] { ++after; });
  RunRef plain = Run::Coroutine(S::TwoFrames());
  // Each awaited frame takes one step: after the first the coroutine is still waiting, and in the
  // second it ends and the callback runs.
  Frames(1);
  EXPECT_EQ(after, 0);
  Frames(1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(c->IsDone());
  EXPECT_TRUE(plain->IsDone());
}

TEST_F(RunTest, WaitForLetsASequenceAwaitARun) {
  struct S {
    // The run is passed by value, so the coroutine keeps its own reference while suspended; `done`
    // must outlive it.
    static engine::Coroutine AwaitRun(RunRef r, bool* done) {
      co_await r->WaitFor();
      *done = true;
    }
  };
  // A run without an action is a plain timer. It needs six frames for 0.1 s, so five are too few
  // and ten are enough.
  RunRef r = Run::After(0.1f, nullptr);
  bool done = false;
  Run::Coroutine(S::AwaitRun(r, &done));
  Frames(5);
  EXPECT_FALSE(done);
  Frames(5);
  EXPECT_TRUE(done);
}

TEST_F(RunTest, ClearRunAbortsAndEmpties) {
  int calls = 0;
  RunRef r = Run::After(0.1f, [&] { ++calls; });
  // Takes the handle by reference, since it both aborts the run and sets the caller's handle to
  // null.
  GameUtil::ClearRun(r);
  EXPECT_EQ(r, nullptr);
  RunRef none;
  GameUtil::ClearRun(none);  // nothing held: nothing happens
  // More than three times the six frames the delay needs, so a run that was not aborted would have
  // called by now.
  Frames(20);
  EXPECT_EQ(calls, 0);
}

TEST_F(RunTest, HelperKeepsAddedRunsUntilDone) {
  RunRef r = Run::After(0.05f, nullptr);
  CoroutineHelper::Get()->Add(r);
  EXPECT_EQ(CoroutineHelper::Get()->RunCount(), 1);
  // The run ends after about three frames, and the helper drops it without being asked.
  Frames(10);
  EXPECT_EQ(CoroutineHelper::Get()->RunCount(), 0);
}
