#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/trigger_receiver2d.h"
#include "tests/engine/physics2d/physics_fixture.h"

using namespace engine;
using velmora::test::PhysicsTest;
using Log_ = std::vector<std::string>;

namespace {
Log_ g_log;

// Writes "self:Enter(other)" for each callback; optional hooks let a test act inside one.
class Probe : public Behaviour, public ITriggerReceiver2D {
 public:
  std::string id;
  std::function<void(Collider2D*)> onEnter;

  void OnTriggerEnter2D(Collider2D* other) override {
    Write("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D* other) override { Write("Stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Write("Exit", other); }

 protected:
  void FixedUpdate() override {
    if (logFixedUpdate) g_log.push_back(id + ":FixedUpdate");
  }

 public:
  bool logFixedUpdate = false;

 private:
  void Write(const char* what, Collider2D* other) {
    g_log.push_back(id + ":" + what + "(" + other->name() + ")");
  }
};

Probe* Listen(Collider2D* c, std::string id = {}) {
  auto* p = c->gameObject()->AddComponent<Probe>();
  p->id = id.empty() ? c->name() : std::move(id);
  return p;
}

Log_ Take() {
  Log_ out = std::move(g_log);
  g_log.clear();
  return out;
}

void MoveTo(Collider2D* c, Vector2 p) { c->transform()->SetLocalPosition({p.x, p.y, 0}); }
}  // namespace

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    g_log.clear();
  }
};

TEST_F(TriggerTest, EnterStayExitOverFixedSteps) {
  auto* a = Circle("A", {0, 0}, 0.5f, /*trigger=*/true);
  auto* b = Circle("B", {3, 0}, 0.5f);  // a plain collider meets a trigger too
  Listen(a);
  Listen(b);

  FixedStep();
  EXPECT_EQ(Take(), Log_{});
  MoveTo(b, {0.8f, 0});
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Enter(B)", "B:Enter(A)"}));
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Stay(B)", "B:Stay(A)"}));
  EXPECT_TRUE(Physics2D::IsTouching(a, b));
  MoveTo(b, {3, 0});
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Exit(B)", "B:Exit(A)"}));
  FixedStep();
  EXPECT_EQ(Take(), Log_{});
  EXPECT_EQ(Physics2D::contactCount(), 0);
}

TEST_F(TriggerTest, EveryFixedStepOfAFrameRunsAfterFixedUpdateAndBeforeItsCoroutines) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  auto* b = Circle("B", {0, 0}, 0.5f);
  Probe* pa = Listen(a);
  pa->logFixedUpdate = true;
  struct Waiter : Behaviour {
    Coroutine Run() {
      for (;;) {
        co_await WaitForFixedUpdate{};
        g_log.push_back("coroutine");
      }
    }
  };
  auto* w = b->gameObject()->AddComponent<Waiter>();
  w->StartCoroutine(w->Run());
  Take();

  Frame(0.04);  // two fixed steps
  EXPECT_EQ(Take(), (Log_{"A:FixedUpdate", "A:Enter(B)", "coroutine", "A:FixedUpdate",
                          "A:Stay(B)", "coroutine"}));
}

TEST_F(TriggerTest, PairsThatNeverReport) {
  // Two plain colliders, two colliders of one object, and layers told to ignore each other.
  auto* p1 = Circle("P1", {0, 0}, 0.5f);
  auto* p2 = Circle("P2", {0, 0}, 0.5f);
  Listen(p1);
  Listen(p2);
  auto* own = Circle("Own", {10, 0}, 0.5f, true);
  own->gameObject()->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  Listen(own);
  auto* l1 = Circle("L1", {20, 0}, 0.5f, true);
  auto* l2 = Circle("L2", {20, 0}, 0.5f, true);
  l1->gameObject()->SetLayer(8);
  l2->gameObject()->SetLayer(9);
  Listen(l1);
  Listen(l2);
  Physics2D::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));

  FixedStep();
  FixedStep();
  EXPECT_EQ(Take(), Log_{});

  Physics2D::IgnoreLayerCollision(8, 9, false);
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"L1:Enter(L2)", "L2:Enter(L1)"}));
}

TEST_F(TriggerTest, OrderFollowsCreationAndExitsComeFirst) {
  // Created first but placed last along x: the order is by creation, not by place.
  auto* first = Circle("first", {0.6f, 0}, 0.5f, true);
  auto* second = Circle("second", {0.0f, 0}, 0.5f, true);
  auto* third = Circle("third", {0.3f, 0.2f}, 0.5f, true);
  for (auto* c : {first, second, third}) Listen(c);
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"first:Enter(second)", "second:Enter(first)", "first:Enter(third)",
                          "third:Enter(first)", "second:Enter(third)",
                          "third:Enter(second)"}));

  // One step in which one pair ends, one begins and one lasts: Exit, then Enter, then Stay.
  MoveTo(first, {5, 0});
  auto* fourth = Circle("fourth", {0, 0}, 0.3f, true);
  Listen(fourth);
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"first:Exit(second)", "second:Exit(first)", "first:Exit(third)",
                          "third:Exit(first)", "second:Enter(fourth)", "fourth:Enter(second)",
                          "third:Enter(fourth)", "fourth:Enter(third)", "second:Stay(third)",
                          "third:Stay(second)"}));
}

TEST_F(TriggerTest, SameSceneSameSequenceOnEveryRun) {
  auto run = [this] {
    Application::Reset();
    g_log.clear();
    std::vector<Collider2D*> cs;
    for (int i = 0; i < 12; ++i) {
      auto* c = Circle("c" + std::to_string(i), {(i * 7 % 5) * 0.4f, (i % 3) * 0.4f}, 0.35f,
                       i % 2 == 0);
      Listen(c);
      cs.push_back(c);
    }
    for (int step = 0; step < 6; ++step) {
      for (size_t i = 0; i < cs.size(); ++i) {
        const Vector3 p = cs[i]->transform()->localPosition();
        const int dir = static_cast<int>((i + static_cast<size_t>(step)) % 3) - 1;
        MoveTo(cs[i], {p.x + static_cast<float>(dir) * 0.3f, p.y});
      }
      FixedStep();
    }
    return Take();
  };
  const Log_ once = run();
  EXPECT_GT(once.size(), 30u);
  EXPECT_EQ(run(), once);
}

// Every way of switching a collider off ends its contacts at once. B sits under a parent P.
TEST_F(TriggerTest, SwitchingOffEndsContactsAtOnce) {
  struct Case {
    std::string name;
    std::function<void(Collider2D* b)> act;
    Log_ expected;
  };
  auto parentOf = [](Collider2D* c) { return c->transform()->parent()->gameObject(); };
  const Case cases[] = {
      // B's own behaviours are off already when its object goes inactive.
      {"object deactivated", [](Collider2D* b) { b->gameObject()->SetActive(false); },
       {"A:Exit(B)"}},
      {"parent deactivated", [&](Collider2D* b) { parentOf(b)->SetActive(false); },
       {"A:Exit(B)"}},
      {"collider disabled", [](Collider2D* b) { b->SetEnabled(false); },
       {"A:Exit(B)", "B:Exit(A)"}},
      {"object destroyed at once", [](Collider2D* b) { DestroyImmediate(b->gameObject()); },
       {"A:Exit(B)"}},
      {"parent destroyed at once", [&](Collider2D* b) { DestroyImmediate(parentOf(b)); },
       {"A:Exit(B)"}},
  };
  for (const Case& c : cases) {
    Application::Reset();
    g_log.clear();
    auto* a = Circle("A", {0, 0}, 0.5f, true);
    auto* b = Place("B", {0, 0}, Place("P", {0, 0})->transform())->AddComponent<CircleCollider2D>();
    Listen(a);
    Listen(b);
    FixedStep();
    Take();
    c.act(b);
    EXPECT_EQ(Take(), c.expected) << c.name;
    FixedStep();
    EXPECT_EQ(Take(), Log_{}) << c.name;
    EXPECT_EQ(Physics2D::contactCount(), 0) << c.name;
  }
}

TEST_F(TriggerTest, ReactivatedObjectsEnterAgain) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  auto* b = Circle("B", {0, 0}, 0.5f);
  Listen(a);
  Listen(b);
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Enter(B)", "B:Enter(A)"}));
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Exit(B)", "A:Enter(B)", "B:Enter(A)"}));
}

TEST_F(TriggerTest, DestroyedCollidersLeave) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  auto* b = Circle("B", {0, 0}, 0.5f);
  auto* c = Circle("C", {0, 0}, 0.5f);
  Listen(a);
  Listen(b);
  Listen(c);
  FixedStep();
  Take();

  // Destroy takes the object out of physics at once: the next step reports the exit, to the
  // side that stays.
  Destroy(b->gameObject());
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Exit(B)", "A:Stay(C)", "C:Stay(A)"}));

  DestroyImmediate(c->gameObject());
  EXPECT_EQ(Take(), (Log_{"A:Exit(C)"}));
  FixedStep();
  EXPECT_EQ(Take(), Log_{});
  EXPECT_EQ(Physics2D::colliderCount(), 1);

  // Destroying just the collider component ends its contacts when it goes.
  auto* d = Circle("D", {0, 0}, 0.5f);
  Listen(d);
  FixedStep();
  Take();
  Destroy(d);
  FixedStep();  // D is left out at once; its object stays, so both sides hear the exit
  EXPECT_EQ(Take(), (Log_{"A:Exit(D)", "D:Exit(A)"}));
}

TEST_F(TriggerTest, ContactEndedInsideACallbackGetsNothingMore) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  auto* b = Circle("B", {0, 0}, 0.5f);
  auto* c = Circle("C", {0, 0}, 0.5f);
  Probe* pa = Listen(a);
  Listen(b);
  Listen(c);
  pa->onEnter = [&](Collider2D* other) {
    if (other == b) b->gameObject()->SetActive(false);
  };
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Enter(B)", "A:Exit(B)", "A:Enter(C)", "C:Enter(A)"}));
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"A:Stay(C)", "C:Stay(A)"}));
}

TEST_F(TriggerTest, OnlyEnabledReceiversAreCalledInComponentOrder) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  Circle("B", {0, 0}, 0.5f);
  Listen(a, "one");
  Listen(a, "off")->SetEnabled(false);
  Listen(a, "two");
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"one:Enter(B)", "two:Enter(B)"}));
}

TEST_F(TriggerTest, ChildCollidersMoveWithTheirParent) {
  auto* wall = Box("Wall", {5, 0}, {0.5f, 10}, true);
  Listen(wall);
  GameObject* unit = Place("unit", {0, 0});
  Place("body", {0, 1}, unit->transform())->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  FixedStep();
  EXPECT_EQ(Take(), Log_{});
  unit->transform()->SetLocalPosition({4.6f, 0, 0});
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"Wall:Enter(body)"}));
}

TEST_F(TriggerTest, ReceiversAddedOrRemovedLaterAreHeard) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  Circle("B", {0, 0}, 0.5f);
  FixedStep();
  EXPECT_EQ(Take(), Log_{});
  Probe* late = Listen(a, "late");
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"late:Stay(B)"})) << "the contact began before it listened";
  Destroy(late);
  Listen(a, "next");
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"next:Stay(B)"}));
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"next:Stay(B)"}));
}

TEST_F(TriggerTest, AReceiverDestroyedAloneIsNotCalledAgain) {
  auto* a = Circle("A", {0, 0}, 0.5f, true);
  Circle("B", {0, 0}, 0.5f);
  Probe* gone = Listen(a, "gone");
  FixedStep();
  EXPECT_EQ(Take(), (Log_{"gone:Enter(B)"}));
  // Nothing else on the object changes: its receiver list must still be made again.
  Destroy(gone);
  FixedStep();
  FixedStep();
  EXPECT_EQ(Take(), Log_{});
}

// A few triggers on one layer against a crowd on another, found through the crowd sorted along
// x: boxes that only touch meet, on either side of a crowd member and above or below it.
TEST_F(PhysicsTest, FewTriggersMeetACrowdAtTouchingEdges) {
  std::vector<CircleCollider2D*> crowd;
  for (int i = 0; i < 80; ++i) {
    crowd.push_back(Circle("c" + std::to_string(i), {3.0f * static_cast<float>(i % 20), 3.0f * static_cast<float>(i / 20)}, 0.5f));
    crowd.back()->gameObject()->SetLayer(1);
  }
  // Circle 25 stands at (15, 3), reaching from 14.5 to 15.5 and from 2.5 to 3.5.
  struct Case {
    const char* name;
    Vector2 at;
    CircleCollider2D* touched;
  };
  const Case cases[] = {
      {"left", {14.0f, 3.0f}, crowd[25]},
      {"right", {16.0f, 3.0f}, crowd[25]},
      {"below", {15.0f, 2.0f}, crowd[25]},
      {"above", {15.0f, 4.0f}, crowd[25]},
  };
  std::vector<BoxCollider2D*> triggers;
  for (const Case& c : cases) {
    triggers.push_back(Box(c.name, c.at, {1.0f, 1.0f}, true));
    triggers.back()->gameObject()->SetLayer(2);
  }
  for (int step = 0; step < 2; ++step) {
    Physics2D::Step();
    for (size_t k = 0; k < triggers.size(); ++k) {
      for (CircleCollider2D* c : crowd)
        EXPECT_EQ(Physics2D::IsTouching(triggers[k], c), c == cases[k].touched) << cases[k].name << " " << c->name();
    }
    // The crowd moves a little and back: sorted again from the last order, same answers.
    for (CircleCollider2D* c : crowd) c->transform()->Translate({0.5f, 0.0f, 0.0f});
    Physics2D::Step();
    for (CircleCollider2D* c : crowd) c->transform()->Translate({-0.5f, 0.0f, 0.0f});
  }
}
