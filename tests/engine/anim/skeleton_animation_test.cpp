/*
 * Checks that a skeleton component plays its animation on frame time, scaled by its own and the
 * global time scale. A handler subscribed in SetUp notes the frame of each event, and FrameOfHit
 * turns this into the number of frames since `start`. The tests therefore set `start` from the
 * current frame count right before calling it.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/fixtures.h"

using namespace engine;

namespace {
class SkeletonAnimationTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto data = std::make_shared<SkeletonData>("unit");
    data->AddAnimation("walk", 1.0f);
    data->AddAnimation("attack", 1.0f, {{"hit", 0.5f}});
    skeleton = GameObject::Create("body")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonData(data);
    skeleton->state().AddEventHandler([this](const TrackEntry&, const AnimationEvent& e) {
      hits.push_back(e.name + "@" + std::to_string(Time::frameCount()));
    });
  }

  // Runs frames until the attack's hit comes; answers the frame it came in, or -1.
  int FrameOfHit(int maxFrames = 400) {
    // Drops hits from earlier runs, which would otherwise end the wait at once.
    hits.clear();
    skeleton->SetAnimation("attack", false);
    if (!RunUntil([&] { return !hits.empty(); }, maxFrames)) return -1;
    // The handler stores "hit@" and the absolute frame count; the part after the sign, less
    // `start`, is the answer.
    return std::stoi(hits[0].substr(hits[0].find('@') + 1)) - start;
  }

  SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> hits;
  int start = 0;
};
}  // namespace

// The hit at 0.5 s of play, over 1/60 s frames, under the skeleton's own and the global time
// scale.
TEST_F(SkeletonAnimationTest, PlaysOnScaledFrameTime) {
  // Frames needed are 0.5 s / (own x global) x 60, rounded up to a whole frame: 2.0 x 1.6 gives
  // 9.375, so the hit comes in frame 10.
  struct Case {
    float own;
    float global;
    int frame;
  };
  const Case cases[] = {{1.0f, 1.0f, 30}, {0.5f, 1.0f, 60}, {1.0f, 2.0f, 15}, {2.0f, 1.6f, 10}};
  for (const Case& c : cases) {
    skeleton->SetTimeScale(c.own);
    Time::SetTimeScale(c.global);
    start = Time::frameCount();
    EXPECT_EQ(FrameOfHit(), c.frame) << c.own << " x " << c.global;
  }
}

TEST_F(SkeletonAnimationTest, PausedOrDisabledSkeletonsStandStill) {
  skeleton->SetTimeScale(0.0f);
  start = Time::frameCount();
  // At normal speed the hit takes 30 frames, so 100 without one show that play stands still.
  EXPECT_EQ(FrameOfHit(100), -1);
  EXPECT_FLOAT_EQ(skeleton->time(), 0.0f);

  skeleton->SetTimeScale(-3.0f);
  EXPECT_FLOAT_EQ(skeleton->timeScale(), 0.0f) << "no playing backwards";

  skeleton->SetTimeScale(1.0f);
  skeleton->SetEnabled(false);
  EXPECT_EQ(FrameOfHit(100), -1);
  skeleton->SetEnabled(true);
  // The attack set while disabled has waited at its start, so it needs its full 0.5 s from here
  // and hits once.
  Frames(30);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(SkeletonAnimationTest, ExposesWhatARendererNeeds) {
  EXPECT_EQ(skeleton->AnimationName(), "");
  EXPECT_FLOAT_EQ(skeleton->normalizedTime(), 0.0f);
  skeleton->SetAnimation("walk", true);
  Frames(45);  // 0.75 s
  EXPECT_EQ(skeleton->AnimationName(), "walk");
  EXPECT_NEAR(skeleton->time(), 0.75f, 1e-4f);
  EXPECT_NEAR(skeleton->normalizedTime(), 0.75f, 1e-4f);
  Frames(30);  // 1.25 s: wrapped
  EXPECT_NEAR(skeleton->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_FALSE(skeleton->flipX());
  skeleton->SetFlipX(true);
  EXPECT_TRUE(skeleton->flipX());

  // A new skeleton clears the animation but keeps the subscribers.
  auto other = std::make_shared<SkeletonData>("other");
  other->AddAnimation("attack", 0.2f, {{"hit", 0.1f}});
  skeleton->SetSkeletonData(other);
  EXPECT_EQ(skeleton->AnimationName(), "");
  start = Time::frameCount();
  // The hit at 0.1 s takes 6 frames, and it is heard only because the handler from SetUp is still
  // subscribed.
  EXPECT_EQ(FrameOfHit(), 6);
}
