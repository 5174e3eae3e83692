// Behaviours switched off leave holes in the frame's list that are closed only now and then.
// However often they go off and on, each enabled one must be called once per phase, in the
// order in which they were last enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "tests/support/fixtures.h"

namespace {
using engine::Behaviour;
using engine::GameObject;

std::vector<int> g_calls;

class Counted : public Behaviour {
 public:
  int id = 0;
  void SetIdle(bool idle) { SetUpdateIdle(idle); }

 protected:
  void Update() override { g_calls.push_back(id); }
};

class ActiveListTest : public velmora::test::WorldTest {};

TEST_F(ActiveListTest, SwitchingOnAndOffKeepsOneCallPerFrameInEnablingOrder) {
  constexpr int kCount = 64;
  std::vector<Counted*> all;
  std::vector<GameObject*> objects;
  std::vector<int> expected;  // ids in the order they were last enabled
  for (int i = 0; i < kCount; ++i) {
    GameObject* go = GameObject::Create("b" + std::to_string(i));
    auto* b = go->AddComponent<Counted>();
    b->id = i;
    all.push_back(b);
    objects.push_back(go);
    expected.push_back(i);
  }
  engine::RandomState rng(5);
  for (int frame = 0; frame < 200; ++frame) {
    // A few go off, by their component or their object; a few come back on.
    for (int k = 0; k < 6; ++k) {
      int i = rng.Range(0, kCount);
      bool on = std::find(expected.begin(), expected.end(), i) != expected.end();
      bool viaObject = rng.Range(0, 2) == 0;
      if (on) {
        if (viaObject) objects[i]->SetActive(false);
        else all[i]->SetEnabled(false);
        expected.erase(std::find(expected.begin(), expected.end(), i));
      } else {
        objects[i]->SetActive(true);
        all[i]->SetEnabled(true);
        expected.push_back(i);
      }
    }
    g_calls.clear();
    Frames(1);
    ASSERT_EQ(g_calls, expected) << "frame " << frame;
  }
}

// A behaviour switched off and on again during the update pass, by one called before it or after
// it (a pooled object handed out again at once), is still called exactly once in that frame, and
// keeps its place.
TEST_F(ActiveListTest, SwitchedOffAndOnDuringThePassIsCalledOnce) {
  struct Switcher : Counted {
    std::function<void()> flip;

   protected:
    void Update() override {
      Counted::Update();
      if (flip) flip();
    }
  };
  for (int switcherId : {0, 2}) {
    for (bool viaObject : {true, false}) {
      SCOPED_TRACE(testing::Message() << "switched by " << switcherId
                                      << (viaObject ? " through its object" : " itself"));
      std::vector<Counted*> b(3);
      for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("b" + std::to_string(i));
        b[i] = i == switcherId ? go->AddComponent<Switcher>() : go->AddComponent<Counted>();
        b[i]->id = i;
      }
      Frames(1);  // all started
      Counted* target = b[1];
      static_cast<Switcher*>(b[switcherId])->flip = [target, viaObject] {
        if (viaObject) {
          target->gameObject()->SetActive(false);
          target->gameObject()->SetActive(true);
        } else {
          target->SetEnabled(false);
          target->SetEnabled(true);
        }
      };
      g_calls.clear();
      Frames(1);
      EXPECT_EQ(g_calls, (std::vector<int>{0, 1, 2}));
      static_cast<Switcher*>(b[switcherId])->flip = nullptr;
      g_calls.clear();
      Frames(1);
      EXPECT_EQ(g_calls, (std::vector<int>{0, 1, 2})) << "the order is kept";
      for (Counted* c : b) engine::DestroyImmediate(c->gameObject());
    }
  }
}

// A behaviour that says its Update has nothing to do is passed by, and once busy again it is
// called in its old place, also while going off and on and while the list is compacted. Made
// busy during the pass by one called before its place, it is called in that pass; by one after
// it, from the next.
TEST_F(ActiveListTest, IdleBehavioursArePassedByAndKeepTheirPlace) {
  constexpr int kCount = 48;
  std::vector<Counted*> all;
  std::vector<int> order;  // ids in the order they were last enabled
  std::vector<bool> idle(kCount, false);
  for (int i = 0; i < kCount; ++i) {
    auto* b = GameObject::Create("b" + std::to_string(i))->AddComponent<Counted>();
    b->id = i;
    all.push_back(b);
    order.push_back(i);
  }
  engine::RandomState rng(9);
  for (int frame = 0; frame < 200; ++frame) {
    for (int k = 0; k < 8; ++k) {
      int i = rng.Range(0, kCount);
      if (rng.Range(0, 3) == 0) {
        bool on = std::find(order.begin(), order.end(), i) != order.end();
        if (on) {
          all[i]->gameObject()->SetActive(false);
          order.erase(std::find(order.begin(), order.end(), i));
        } else {
          all[i]->gameObject()->SetActive(true);
          order.push_back(i);
        }
      } else {
        idle[i] = !idle[i];
        all[i]->SetIdle(idle[i]);
      }
    }
    std::vector<int> expected;
    for (int i : order)
      if (!idle[i]) expected.push_back(i);
    g_calls.clear();
    Frames(1);
    ASSERT_EQ(g_calls, expected) << "frame " << frame;
  }

  struct Waker : Counted {
    Counted* other = nullptr;

   protected:
    void Update() override {
      Counted::Update();
      if (other) other->SetIdle(false);
      other = nullptr;
    }
  };
  for (bool wakerFirst : {true, false}) {
    SCOPED_TRACE(wakerFirst ? "woken by one before it" : "woken by one after it");
    for (Counted* c : all) engine::DestroyImmediate(c->gameObject());
    all.clear();
    auto* a = GameObject::Create("a")->AddComponent<Counted>();
    auto* w = GameObject::Create("w")->AddComponent<Waker>();
    auto* z = GameObject::Create("z")->AddComponent<Counted>();
    a->id = 1;
    w->id = 2;
    z->id = 3;
    if (!wakerFirst) std::swap(a->id, z->id);
    Counted* sleeper = wakerFirst ? z : a;  // after the waker, or before it
    Frames(1);
    sleeper->SetIdle(true);
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls.size(), 2u) << "the idle one is passed by";
    w->other = sleeper;
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls.size(), wakerFirst ? 3u : 2u);
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, wakerFirst ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{3, 2, 1}))
        << "called in its old place";
    for (Counted* c : {static_cast<Counted*>(a), static_cast<Counted*>(w), z})
      engine::DestroyImmediate(c->gameObject());
  }
}

}  // namespace
