/*
 * Checks how an animation track plays: SetAnimation starts a clip, each Update moves it on by a
 * step, and handlers hear the events and completions the step passed. Most tests let a Recorder
 * turn those calls into text lines and compare the whole log, so order, repeats and omissions all
 * count. The usual order is to add clips to the skeleton data, hand the data to the state with
 * Use, and then set an animation; before Use no clip can be found. Further tests cover handlers
 * that change the state while it is raising, bad clip data, and the agreement of the full and the
 * short update path.
 */
#include "engine/anim/animation_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;
using Log_ = std::vector<std::string>;

namespace {
// "name@t": what was raised and the play time at the end of the update that raised it.
std::string At(const std::string& what, double t) {
  // Two decimals hide the rounding left by adding float steps. Text beyond 63 characters would be
  // cut off.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s@%.2f", what.c_str(), t);
  return buf;
}

// A state over a one-animation skeleton that writes every event and completion it raises.
struct Recorder {
  // Shared with the state once Use is called, so the recorder and the state refer to the same
  // skeleton.
  std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>("test");
  AnimationState state;
  Log_ log;

  // Subscribes before a test can add handlers of its own, so in the logs the recorder's line for
  // an event comes before theirs. The handlers hold `this`, so a Recorder must stay where it was
  // built and not be copied or moved.
  Recorder() {
    state.AddEventHandler([this](const TrackEntry& e, const AnimationEvent& ev) {
      log.push_back(At(ev.name, e.trackTime()));
    });
    state.AddCompleteHandler([this](const TrackEntry& e) {
      // The loop count is raised before the handlers run, so the first completion reads
      // "complete1".
      log.push_back(At("complete" + std::to_string(e.completedLoops()), e.trackTime()));
    });
  }
  // Kept apart from the constructor so that clips can be added first and the state can also be
  // tested without a skeleton.
  void Use() { state.SetData(data); }
};

// One row of the timing table: each delta is one Update, and `expected` is the whole log after the
// last of them.
struct Case {
  std::string name;
  float duration;
  std::vector<AnimationEvent> events;
  bool loop;
  std::vector<float> deltas;
  Log_ expected;
};
}  // namespace

// All that one Update raises carries the time at its end. A 1.3 s step over a 0.5 s loop passes
// the event at 0.25, 0.75 and 1.25 and the cycle ends at 0.5 and 1.0, which makes five lines, all
// at 1.30. A zero-length loop must not count cycles, since any step would hold endlessly many of
// them; its event fires once and no completion follows.
TEST(AnimationState, EventTimingTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"one-shot: events at their times, one completion, then nothing",
       1.0f,
       {{"hit", 0.5f}, {"end", 1.0f}},
       false,
       {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
       {"hit@0.50", "end@1.00", "complete1@1.00"}},
      {"an event at 0 fires on the first update, even an empty one",
       1.0f,
       {{"start", 0.0f}},
       false,
       {0.0f, 0.5f},
       {"start@0.00"}},
      {"loop wrap: end of the old cycle, its completion, then the start of the new one",
       1.0f,
       {{"start", 0.0f}, {"mid", 0.5f}, {"end", 1.0f}},
       true,
       {0.5f, 0.5f, 0.5f, 0.5f},
       {"start@0.50", "mid@0.50", "end@1.00", "complete1@1.00", "start@1.00", "mid@1.50",
        "end@2.00", "complete2@2.00", "start@2.00"}},
      {"a long step raises every cycle it covers",
       0.5f,
       {{"e", 0.25f}},
       true,
       {1.3f},
       {"e@1.30", "complete1@1.30", "e@1.30", "complete2@1.30", "e@1.30"}},
      {"a long step through a one-shot",
       1.0f,
       {{"b", 0.9f}, {"a", 0.2f}},  // given out of order, raised in time order
       false,
       {5.0f, 5.0f},
       {"a@5.00", "b@5.00", "complete1@5.00"}},
      {"events sharing a moment keep their given order",
       1.0f,
       {{"first", 0.5f}, {"second", 0.5f}},
       false,
       {0.6f},
       {"first@0.60", "second@0.60"}},
      {"zero-length one-shot: all at once",
       0.0f,
       {{"x", 0.0f}},
       false,
       {0.1f, 0.1f},
       {"x@0.10", "complete1@0.10"}},
      {"zero-length loop never wraps",
       0.0f,
       {{"x", 0.0f}},
       true,
       {0.1f, 0.1f},
       {"x@0.10"}},
      {"negative and undefined steps count as nothing",
       1.0f,
       {{"a", 0.5f}},
       false,
       {-1.0f, nan, 0.4f, 0.1f},
       {"a@0.50"}},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each row, so neither play time nor log carries over.
    Recorder r;
    ASSERT_TRUE(r.data->AddAnimation("clip", c.duration, c.events)) << c.name;
    r.Use();
    ASSERT_TRUE(r.state.SetAnimation("clip", c.loop)) << c.name;
    for (float d : c.deltas) r.state.Update(d);
    EXPECT_EQ(r.log, c.expected) << c.name;
  }
}

// For the 2 s loop, 2.5 s of play is one finished cycle plus 0.5 s, and 0.5 / 2 gives the
// normalised 0.25. The one-shot is clamped instead: 3 s of play still reads 2 s and 1.0.
TEST(AnimationState, PlayTimeAndNormalisedTime) {
  Recorder r;
  r.data->AddAnimation("walk", 2.0f);
  r.data->AddAnimation("die", 2.0f);
  r.Use();
  EXPECT_EQ(r.state.current(), nullptr);
  EXPECT_EQ(r.state.currentName(), "");

  r.state.SetAnimation("walk", true);
  r.state.Update(2.5f);
  EXPECT_FLOAT_EQ(r.state.current()->animationTime(), 0.5f);
  EXPECT_FLOAT_EQ(r.state.current()->normalizedTime(), 0.25f);
  EXPECT_EQ(r.state.current()->completedLoops(), 1);

  r.state.SetAnimation("die", false);
  r.state.Update(3.0f);
  EXPECT_FLOAT_EQ(r.state.current()->animationTime(), 2.0f) << "holds its last pose";
  EXPECT_FLOAT_EQ(r.state.current()->normalizedTime(), 1.0f);
  EXPECT_TRUE(r.state.current()->IsComplete());
  EXPECT_EQ(r.state.currentName(), "die") << "an ended one-shot stays current";
}

TEST(AnimationState, SwitchingAnimations) {
  struct Switch {
    std::string name;
    std::string switchAt;  // the event whose handler acts
    bool clear;            // clear the track instead of starting "idle"
    Log_ expected;
  };
  const Switch cases[] = {
      // The first step covers both attack events. The hit handler starts "idle": the attack's
      // end is dropped (every handler still hears the hit), and idle starts from 0 at the next
      // step rather than from what was left of this one.
      {"switch inside a handler", "hit", false,
       {"hit@0.80", "other:hit@0.80", "idle0@0.60", "other:idle0@0.60", "idleHalf@0.60",
        "other:idleHalf@0.60"}},
      {"clear inside a handler", "hit", true, {"hit@0.80", "other:hit@0.80"}},
      {"no switch", "", false,
       {"hit@0.80", "other:hit@0.80", "end@0.80", "other:end@0.80", "complete1@0.80"}},
  };
  for (const Switch& c : cases) {
    Recorder r;
    r.data->AddAnimation("attack", 0.8f, {{"hit", 0.3f}, {"end", 0.8f}});
    r.data->AddAnimation("idle", 1.0f, {{"idle0", 0.0f}, {"idleHalf", 0.5f}});
    r.Use();
    // Sits between the recorder's handler and the "other" one, so the log shows handlers both
    // before and after the switch.
    r.state.AddEventHandler([&](const TrackEntry&, const AnimationEvent& ev) {
      if (ev.name != c.switchAt) return;
      if (c.clear)
        r.state.ClearTrack();
      else
        r.state.SetAnimation("idle", true);
    });
    r.state.AddEventHandler([&](const TrackEntry& e, const AnimationEvent& ev) {
      // Reads the entry after an earlier handler has replaced or cleared it. The time must still
      // be the attack's 0.80, so the entry has to outlive the switch until all handlers have heard
      // the event.
      r.log.push_back(At("other:" + ev.name, e.trackTime()));
    });
    r.state.SetAnimation("attack", false);
    r.state.Update(0.8f);
    r.state.Update(0.6f);
    EXPECT_EQ(r.log, c.expected) << c.name;
  }
}

// The event at 0 firing a second time shows a true restart. Had the call been ignored for the same
// name, play would go on to 0.70 and only the first line would appear.
TEST(AnimationState, SettingAnAnimationRestartsIt) {
  Recorder r;
  r.data->AddAnimation("idle", 1.0f, {{"begin", 0.0f}});
  r.Use();
  r.state.SetAnimation("idle", true);
  r.state.Update(0.6f);
  r.state.SetAnimation("idle", true);  // same name: from the start again
  EXPECT_DOUBLE_EQ(r.state.current()->trackTime(), 0.0);
  r.state.Update(0.1f);
  EXPECT_EQ(r.log, (Log_{"begin@0.60", "begin@0.10"}));
}

TEST(AnimationState, HandlersAddedOrRemovedWhileRaising) {
  Recorder r;
  r.data->AddAnimation("a", 1.0f, {{"e1", 0.2f}, {"e2", 0.4f}});
  r.Use();
  int late = -1;
  int victim = -1;
  // Changes the handler list in the middle of raising e1. The victim, removed before its turn,
  // must not hear e1, and the late handler, added during e1, must wait until e2. `victim` is
  // captured by reference because its id is known only after this handler has been added.
  r.state.AddEventHandler([&](const TrackEntry&, const AnimationEvent& ev) {
    if (ev.name != "e1") return;
    r.state.RemoveEventHandler(victim);
    late = r.state.AddEventHandler(
        [&](const TrackEntry&, const AnimationEvent& e) { r.log.push_back("late:" + e.name); });
  });
  victim = r.state.AddEventHandler(
      [&](const TrackEntry&, const AnimationEvent& e) { r.log.push_back("victim:" + e.name); });
  r.state.SetAnimation("a", false);
  r.state.Update(0.3f);
  r.state.Update(0.3f);
  EXPECT_EQ(r.log, (Log_{"e1@0.30", "e2@0.60", "late:e2"}));
  // An id kept after its handler was removed can therefore not remove a newer handler by mistake.
  EXPECT_GT(late, victim) << "ids are not reused";
}

TEST(AnimationState, UnknownAnimationKeepsTheCurrentOne) {
  LogCapture capture;
  Recorder r;
  r.data->AddAnimation("idle", 1.0f);
  // The clip is in the recorder's data, but the state has not been given that data yet.
  r.state.SetAnimation("idle", true);  // no skeleton yet
  EXPECT_TRUE(capture.ContainsError("Animation not found: idle"));
  r.Use();
  r.state.SetAnimation("idle", true);
  r.state.Update(0.25f);
  // A failed call returns null and leaves the running clip at its place, 0.25 s in, instead of
  // stopping or restarting it.
  EXPECT_EQ(r.state.SetAnimation("run", true), nullptr);
  EXPECT_TRUE(capture.ContainsError("Animation not found: run (skeleton test)"));
  ASSERT_NE(r.state.current(), nullptr);
  EXPECT_EQ(r.state.currentName(), "idle");
  EXPECT_FLOAT_EQ(r.state.current()->animationTime(), 0.25f);
}

// Event times outside the clip are mended with a warning each: 2.0 becomes the duration 0.8, and
// -1.0 becomes 0. The events are then in time order: early, hit, late. The four refused clips
// (taken name, empty name, negative and infinite duration) log one error each.
TEST(SkeletonData, RejectsBadAnimationsAndMendsEventTimes) {
  LogCapture capture;
  SkeletonData data("guard");
  EXPECT_TRUE(data.AddAnimation("attack", 0.8f, {{"late", 2.0f}, {"early", -1.0f}, {"hit", 0.3f}}));
  EXPECT_FALSE(data.AddAnimation("attack", 1.0f));
  EXPECT_FALSE(data.AddAnimation("", 1.0f));
  EXPECT_FALSE(data.AddAnimation("bad", -0.1f));
  EXPECT_FALSE(data.AddAnimation("worse", std::numeric_limits<float>::infinity()));
  EXPECT_EQ(capture.Errors().size(), 4u);
  EXPECT_EQ(capture.Warnings().size(), 2u);

  const Animation* a = data.FindAnimation("attack");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->events().size(), 3u);
  EXPECT_EQ(a->events()[0].name, "early");
  EXPECT_FLOAT_EQ(a->events()[0].time, 0.0f);
  EXPECT_EQ(a->events()[2].name, "late");
  EXPECT_FLOAT_EQ(a->events()[2].time, 0.8f);
  // Still 0.8, so the refused second "attack" of 1.0 s did not overwrite the first.
  EXPECT_FLOAT_EQ(data.Duration("attack"), 0.8f);
  EXPECT_FLOAT_EQ(data.Duration("missing"), 0.0f);
  EXPECT_EQ(data.FindAnimation("missing"), nullptr);
  EXPECT_EQ(data.animations().size(), 1u);
}

// 10 s over a 0.001 s loop is about 10,000 cycles, and over 1e-30 s far more than an int can
// count. The events raised stop at the limit, while the loop count still includes the skipped
// cycles. The bound of 9000 leaves room for rounding.
TEST(AnimationState, AVeryLongStepSkipsAheadInsteadOfRaisingEveryCycle) {
  for (float duration : {0.001f, 1e-30f}) {
    Recorder r;
    r.data->AddAnimation("flicker", duration, {{"tick", 0.0f}});
    r.Use();
    r.state.SetAnimation("flicker", true);
    r.state.Update(10.0f);
    size_t ticks = 0;
    // Matches only at the start of the line, so the completion lines are not counted.
    for (const std::string& line : r.log) ticks += line.rfind("tick", 0) == 0;
    EXPECT_EQ(ticks, static_cast<size_t>(AnimationState::kMaxCyclesPerUpdate)) << duration;
    EXPECT_GT(r.state.current()->completedLoops(), 9000) << duration;
  }
}

TEST(AnimationState, UpdatesThatRaiseNothingTakeTheShortWayWithTheSameOutcome) {
  // Loops and one-shots of awkward lengths, with events at the very start and end and twice at
  // one time, played in steps of every kind: tiny, zero, whole cycles, steps that land on or
  // just beside a cycle's end. The full path and the short one must raise the same, at the
  // same play times, with the same cycle counts.
  struct Anim {
    float duration;
    std::vector<AnimationEvent> events;
  };
  const std::vector<Anim> anims = {
      {0.1f, {{"a", 0.0f}, {"b", 0.05f}}},
      {1.0f / 3.0f, {{"a", 0.0f}, {"b", 1.0f / 3.0f}}},
      {0.7f, {{"a", 0.2f}, {"b", 0.2f}, {"c", 0.7f}}},
      {1e-3f, {{"a", 0.0f}}},
      {2.5f, {}},
      {0.0f, {{"a", 0.0f}}},
  };
  // Equal seeds give equal clips, loop flags and steps, because the generator is read in the same
  // order on both paths. Its raw output is used with a remainder, not with a library distribution,
  // whose results may differ between platforms.
  auto play = [&](bool full, unsigned seed) {
    // The switch belongs to the class, not to one state, so it is set back before returning or it
    // would reach later tests.
    AnimationState::SetFullUpdatesForTesting(full);
    std::mt19937 rng(seed);
    Recorder r;
    for (size_t i = 0; i < anims.size(); ++i)
      r.data->AddAnimation("anim" + std::to_string(i), anims[i].duration, anims[i].events);
    r.Use();
    for (int round = 0; round < 40; ++round) {
      const size_t which = rng() % anims.size();
      // Loops in two cases out of three, one-shots in the third.
      r.state.SetAnimation("anim" + std::to_string(which), rng() % 3 != 0);
      const float d = anims[which].duration;
      for (int step = 0; step < 200; ++step) {
        float delta = 0.0f;
        switch (rng() % 6) {
          case 0: delta = 0.0f; break;
          case 1: delta = 1e-6f * static_cast<float>(rng() % 100); break;
          case 2: delta = d; break;
          // With a factor of 0 this is the smallest positive float, a step that is not zero yet
          // adds next to nothing.
          case 3: delta = d * static_cast<float>(rng() % 4) + std::nextafter(0.0f, 1.0f); break;
          case 4: delta = 1.0f / 60.0f; break;
          default: delta = 0.001f * static_cast<float>(rng() % 50); break;
        }
        r.state.Update(delta);
        char line[64];
        // %a prints the exact bits, so play times that differ in the last digit do not pass as
        // equal. One such line per update also fixes which update raised each event.
        std::snprintf(line, sizeof line, "t=%a loops %d", r.state.current()->trackTime(),
                      r.state.current()->completedLoops());
        r.log.push_back(line);
      }
    }
    AnimationState::SetFullUpdatesForTesting(false);
    return r.log;
  };
  for (unsigned seed = 1; seed <= 5; ++seed) {
    const Log_ full = play(true, seed);
    const Log_ quick = play(false, seed);
    // Comes first so that the loop below cannot index past the shorter log.
    ASSERT_EQ(quick.size(), full.size()) << seed;
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(quick[i], full[i]) << "seed " << seed << " entry " << i;
  }
}
