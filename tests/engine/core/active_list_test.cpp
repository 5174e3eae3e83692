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

}  // namespace
