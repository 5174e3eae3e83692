#include "engine/tweening/tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/fixtures.h"

using engine::Ease;
using engine::GameObject;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

namespace {

class TweensTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    go = GameObject::Create("target");
    t = go->transform();
  }
  GameObject* go = nullptr;
  Transform* t = nullptr;
};

TEST_F(TweensTest, FollowsTheEaseAndLandsExactlyOnTheEndWithOneCallback) {
  int calls = 0;
  Tween tw = Tweens::ScaleTo(t, Vector3(3, 5, 1), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++calls;
    EXPECT_EQ(t->localScale(), Vector3(3, 5, 1));  // the end value is applied first
  });
  Frame(0.25);
  EXPECT_EQ(t->localScale(), Vector3(1.5f, 2, 1));
  Frame(0.25);
  Frame(0.25);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_EQ(calls, 0);
  Frame(0.25);
  EXPECT_EQ(t->localScale(), Vector3(3, 5, 1));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tw.IsActive());
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, DefaultEaseIsOutQuadAndOtherEasesShapeTheMotion) {
  struct Case {
    bool setEase;
    Ease ease;
    float atHalf;
  };
  const Case cases[] = {{false, Ease::Linear, 0.75f},  // the default
                        {true, Ease::Linear, 0.5f},
                        {true, Ease::InCubic, 0.125f},
                        {true, Ease::OutBack, 1.0876975f}};
  for (const Case& c : cases) {
    t->SetLocalPosition(Vector3(0, 7, 0));
    Tween tw = Tweens::LocalMoveXTo(t, 1.0f, 1.0f);
    if (c.setEase) tw.SetEase(c.ease);
    Frame(0.25);
    Frame(0.25);
    EXPECT_NEAR(t->localPosition().x, c.atHalf, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_EQ(t->localPosition().y, 7.0f);  // the other coordinates are left alone
    tw.Kill();
  }
}

TEST_F(TweensTest, ScaledAndUnscaledTime) {
  struct Case {
    float timeScale;
    bool unscaled;
    float xAfterTenthSecond;
  };
  const Case cases[] = {
      {1.0f, false, 0.1f}, {1.6f, false, 0.16f}, {0.0f, false, 0.0f},
      {1.6f, true, 0.1f},  {0.0f, true, 0.1f},
  };
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    t->SetLocalPosition(Vector3());
    Tween tw =
        Tweens::LocalMoveXTo(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale(c.unscaled);
    Frame(0.1);
    EXPECT_NEAR(t->localPosition().x, c.xAfterTenthSecond, 1e-5f)
        << "scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
    tw.Kill();
  }
  // A paused game still finishes an unscaled fade in its own time.
  Time::SetTimeScale(0.0f);
  bool done = false;
  Tweens::ScaleTo(t, 2.0f, 0.5f).SetIgnoreTimeScale().OnComplete([&] { done = true; });
  Frames(30);
  EXPECT_TRUE(done);
}

TEST_F(TweensTest, TheFrameATweenIsMadeInDoesNotCount) {
  struct Starter : engine::Behaviour {
    bool started = false;
    void Update() override {
      if (started) return;
      started = true;
      Tweens::LocalMoveXTo(transform(), 1.0f, 0.5f).SetEase(Ease::Linear);
    }
  };
  go->AddComponent<Starter>();
  Frame(0.1);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  Frame(0.1);
  EXPECT_NEAR(t->localPosition().x, 0.2f, 1e-6f);
}

TEST_F(TweensTest, ZeroDurationCompletesAtTheNextAdvance) {
  bool done = false;
  Tweens::MoveYTo(t, 4.0f, 0.0f).OnComplete([&] { done = true; });
  EXPECT_FALSE(done);
  Frame(1.0 / 60.0);
  EXPECT_TRUE(done);
  EXPECT_EQ(t->position().y, 4.0f);
}

TEST_F(TweensTest, KillWithAndWithoutCompleting) {
  GameObject* other = GameObject::Create("other");
  std::vector<std::string> calls;
  auto start = [&](Transform* target, const char* name) {
    return Tweens::LocalMoveXTo(target, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&calls, name] { calls.push_back(name); });
  };
  start(t, "a");
  start(other->transform(), "b");
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(Tweens::Kill(t), 1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 5.0f);  // stopped where it was
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Tweens::ActiveCount(other->transform()), 1);

  start(t, "c");
  Tweens::ScaleYTo(t, 2.0f, 1.0f).OnComplete([&] { calls.push_back("d"); });
  // A game object stands for its components; completing jumps to the end, in creation order.
  EXPECT_EQ(Tweens::Kill(go, true), 2);
  EXPECT_EQ(t->localPosition().x, 10.0f);
  EXPECT_EQ(t->localScale().y, 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(Tweens::Kill(go), 0);

  Tween b2 = start(t, "e");
  b2.Complete();
  EXPECT_EQ(calls.back(), "e");
  EXPECT_EQ(Tweens::KillAll(), 1);  // "b"
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweensTest, DestroyedTargetsEndQuietly) {
  int calls = 0;
  Tween tw = Tweens::ScaleTo(t, 2.0f, 1.0f).OnComplete([&] { ++calls; });
  Frame(0.1);
  engine::Destroy(go);
  Frame(0.1);  // destroyed at the end of this frame
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Frames(120);
  EXPECT_EQ(calls, 0);
  tw.Kill(true);  // nothing left to complete
  EXPECT_EQ(calls, 0);

  // A completion that destroys another tween's target in the same pass.
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Tweens::ScaleTo(a->transform(), 2.0f, 0.1f).OnComplete([b] { engine::DestroyImmediate(b); });
  Tweens::ScaleTo(b->transform(), 2.0f, 0.1f).OnComplete([&] { ++calls; });
  Frame(0.2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, HandlesOfEndedTweensDoNothing) {
  Tween first = Tweens::ScaleTo(t, 2.0f, 0.1f);
  Frame(0.2);
  EXPECT_FALSE(first.IsActive());
  // The record is reused; the old handle must not reach the new tween.
  Tween second = Tweens::LocalMoveXTo(t, 1.0f, 1.0f);
  first.Kill();
  first.SetEase(Ease::InBack).OnComplete([] { FAIL() << "stale handle"; });
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(Tween().IsActive());
  second.Kill();
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweensTest, CallbacksMayChainAndKill) {
  std::vector<float> ends;
  Tweens::LocalMoveXTo(t, 1.0f, 0.1f).OnComplete([&] {
    ends.push_back(t->localPosition().x);
    Tweens::LocalMoveXTo(t, 2.0f, 0.1f).OnComplete([&] { ends.push_back(t->localPosition().x); });
  });
  GameObject* other = GameObject::Create("other");
  Tween victim = Tweens::ScaleTo(other->transform(), 3.0f, 1.0f);
  Tweens::ScaleTo(t, 1.5f, 0.1f).OnComplete([&] { victim.Kill(); });
  Frame(0.1);
  EXPECT_EQ(ends, std::vector<float>{1.0f});
  EXPECT_FALSE(victim.IsActive());
  Frame(0.1);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, 2.0f}));

  // Completing by kill: a tween its callback starts on the same target keeps running.
  Tweens::LocalMoveXTo(t, 5.0f, 1.0f).OnComplete([&] { Tweens::LocalMoveXTo(t, 0.0f, 1.0f); });
  EXPECT_EQ(Tweens::Kill(t, true), 1);
  EXPECT_EQ(Tweens::ActiveCount(t), 1);
}

TEST_F(TweensTest, CallbacksEndingTheTweensRightBehindThemInThePass) {
  // Five tweens ending in one pass; the first one's callback ends the next two (one after the
  // other, so the pass stands on a tween whose follower has ended too) and makes a new one.
  std::vector<Transform*> targets;
  for (int i = 0; i < 6; ++i) targets.push_back(GameObject::Create("t" + std::to_string(i))->transform());
  std::vector<std::string> calls;
  Tween made;
  auto start = [&](int i, std::function<void()> also) {
    return Tweens::LocalMoveXTo(targets[static_cast<size_t>(i)], 1.0f, 0.1f).OnComplete([&calls, i, also] {
      calls.push_back(std::to_string(i));
      if (also) also();
    });
  };
  start(0, [&] {
    Tweens::Kill(targets[1]);
    Tweens::Kill(targets[2]);
    made = start(5, nullptr);
  });
  start(1, nullptr);
  start(2, nullptr);
  start(3, [&] { Tweens::Kill(targets[0]); });  // already ended: nothing
  start(4, nullptr);
  Frame(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "3", "4"}));
  EXPECT_EQ(targets[1]->localPosition().x, 0.0f);
  EXPECT_EQ(targets[2]->localPosition().x, 0.0f);
  EXPECT_TRUE(made.IsActive()) << "a tween made in the pass waits for the next frame";
  EXPECT_EQ(targets[5]->localPosition().x, 0.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  // Completing all: a callback ending tweens further on; the records are reused after.
  calls.clear();
  start(0, [&] { Tweens::Kill(targets[2]); });
  start(1, [&] { Tweens::Kill(targets[5]); });
  start(2, nullptr);
  EXPECT_EQ(Tweens::KillAll(true), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"5", "0", "1"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  const int pool = Tweens::PoolSize();
  for (int i = 0; i < 6; ++i) start(i, nullptr);
  EXPECT_EQ(Tweens::PoolSize(), pool);
  Frame(0.1);
  EXPECT_EQ(calls.size(), 9u);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, KillsByObjectReachEveryMatchAmongOthers) {
  // Three objects with tweens on their transforms made in turns, so each one's lie spread
  // through the list; kills by game object and by component end exactly theirs.
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) objects.push_back(GameObject::Create("o" + std::to_string(i)));
  for (int round = 0; round < 3; ++round)
    for (GameObject* o : objects) {
      Tweens::LocalMoveXTo(o->transform(), 1.0f, 1.0f);
      Tweens::ScaleTo(o->transform(), 2.0f, 1.0f);
    }
  EXPECT_EQ(Tweens::ActiveCount(objects[1]), 6);
  EXPECT_EQ(Tweens::Kill(objects[1]), 6);
  EXPECT_EQ(Tweens::ActiveCount(objects[1]), 0);
  EXPECT_EQ(Tweens::ActiveCount(objects[1]->transform()), 0);
  EXPECT_EQ(Tweens::Kill(objects[1]), 0);
  EXPECT_EQ(Tweens::ActiveCount(objects[0]), 6);
  EXPECT_EQ(Tweens::Kill(objects[2]->transform()), 6);
  EXPECT_EQ(Tweens::ActiveCount(objects[2]), 0);
  EXPECT_EQ(Tweens::ActiveCount(), 6);
  // A tween whose target was destroyed still matches its game object until it ends; a kill
  // ends it without counting it.
  engine::DestroyImmediate(objects[0]);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  GameObject* fresh = GameObject::Create("fresh");
  Tweens::ScaleTo(fresh->transform(), 2.0f, 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(fresh), 1);
  for (int i = 0; i < 4; ++i) Frame(0.3);
  EXPECT_EQ(Tweens::ActiveCount(fresh), 0);
  EXPECT_EQ(Tweens::Kill(fresh), 0);
}

TEST_F(TweensTest, WorldMovesAndMissingTargets) {
  GameObject* child = GameObject::Create("child", t);
  t->SetPosition(Vector3(10, 0, 0));
  Tweens::MoveTo(child->transform(), Vector3(12, 3, 0), 1.0f).SetEase(Ease::Linear);
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(child->transform()->position().x, 11.0f, 1e-5f);
  EXPECT_NEAR(child->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(child->transform()->position().y, 1.5f, 1e-5f);

  EXPECT_FALSE(Tweens::ScaleTo(nullptr, 1.0f, 1.0f).IsActive());
  EXPECT_TRUE(log().ContainsWarning("missing target"));
}

}  // namespace
