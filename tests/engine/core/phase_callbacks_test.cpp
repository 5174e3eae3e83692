// The frame calls each enabled behaviour's FixedUpdate, Update and LateUpdate where its class
// (or a parent class) defines them, however the class is put together; leaving out the others
// must not lose a single call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "tests/support/fixtures.h"

namespace {
using engine::Behaviour;
using engine::GameObject;

std::vector<std::string> g_calls;

class Quiet : public Behaviour {};
class Updates : public Behaviour {
 protected:
  void Update() override { g_calls.push_back("Updates.Update"); }
};
// Inherits the parent's callback without a word of its own.
class InheritsUpdate : public Updates {};
// Adds one and calls up for the other.
class AddsLate : public Updates {
 protected:
  void Update() override {
    Updates::Update();
    g_calls.push_back("AddsLate.Update");
  }
  void LateUpdate() override { g_calls.push_back("AddsLate.LateUpdate"); }
};
// Calls the base's (empty) version explicitly from its own.
class CallsBase : public Behaviour {
 protected:
  void FixedUpdate() override {
    Behaviour::FixedUpdate();
    g_calls.push_back("CallsBase.FixedUpdate");
  }
};
// The behaviour is not the first base.
struct Other {
  virtual ~Other() = default;
  virtual void Ping() {}
  int x = 0;
};
class SecondBase : public Other, public Behaviour {
 protected:
  void LateUpdate() override { g_calls.push_back("SecondBase.LateUpdate"); }
};
class SecondBaseQuiet : public Other, public Behaviour {};

class PhaseCallbacksTest : public velmora::test::WorldTest {};

TEST_F(PhaseCallbacksTest, EveryDefinedCallbackRunsOncePerPhaseInOrder) {
  GameObject* go = GameObject::Create("go");
  go->AddComponent<Quiet>();
  go->AddComponent<InheritsUpdate>();
  go->AddComponent<SecondBaseQuiet>();
  go->AddComponent<AddsLate>();
  go->AddComponent<CallsBase>();
  go->AddComponent<SecondBase>();
  go->AddComponent<Updates>();
  Frames(1);  // Start runs; 1/60 s holds no fixed step yet
  g_calls.clear();
  Frame(0.02);  // one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"CallsBase.FixedUpdate", "Updates.Update", "Updates.Update",
                                               "AddsLate.Update", "Updates.Update", "AddsLate.LateUpdate",
                                               "SecondBase.LateUpdate"}));

  // Switched off and on again: back at the end of each phase's order.
  go->GetComponent<InheritsUpdate>()->SetEnabled(false);
  go->GetComponent<InheritsUpdate>()->SetEnabled(true);
  g_calls.clear();
  Frame(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"CallsBase.FixedUpdate", "Updates.Update", "AddsLate.Update",
                                               "Updates.Update", "Updates.Update", "AddsLate.LateUpdate",
                                               "SecondBase.LateUpdate"}));
}

}  // namespace
