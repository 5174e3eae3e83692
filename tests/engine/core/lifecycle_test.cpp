/*
 * Sends small behaviours through whole frames and compares the order of their callbacks with an
 * expected list. Each Probe callback appends its id and the callback's name to the shared g_calls,
 * which SetUp empties; tests clear it again between steps, so a comparison covers one step only.
 * Frame advances the world by the given seconds, and work put off by a call, such as Start or
 * Destroy, shows up in the list of the next Frame. Some tests add their own local behaviours that
 * act from inside a callback, and the last ones cover transform math and frame hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/construction_scope.h"
#include "engine/core/resources.h"
#include "tests/support/fixtures.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Probe : public Behaviour {
 public:
  std::string id = "?";
  // Off by default, so tests about waking and switching get lists without the per-frame calls.
  bool updates = false;

 protected:
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override {
    if (updates) g_calls.push_back(id + ".FixedUpdate");
  }
  void Update() override {
    if (updates) g_calls.push_back(id + ".Update");
  }
  void LateUpdate() override {
    if (updates) g_calls.push_back(id + ".LateUpdate");
  }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

Probe* AddProbe(GameObject* go, std::string id, bool updates = false) {
  // Set the id before Awake runs: build inside a construction scope.
  ConstructionScope scope;
  auto* p = go->AddComponent<Probe>();
  p->id = std::move(id);
  p->updates = updates;
  // The scope closes as the function returns, so on an active object with no outer scope open,
  // Awake and OnEnable are already in g_calls when the caller gets the pointer.
  return p;
}

using Calls = std::vector<std::string>;
}  // namespace

class LifecycleTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, FullOrderOverOneFrameAndDestroy) {
  GameObject* go = GameObject::Create("a");
  AddProbe(go, "a", true);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  g_calls.clear();
  Frame(0.02);  // exactly one fixed step
  EXPECT_EQ(g_calls, (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
  Ref<GameObject> ref(go);
  // A frame of zero length holds no fixed step, so FixedUpdate is missing below. The object marked
  // for destruction still gets its Update and LateUpdate before it goes.
  Frame(0.0);
  EXPECT_EQ(g_calls, (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AddedInactiveWakesOnActivationAndChildrenFollow) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent->transform());
  AddProbe(parent, "p");
  AddProbe(child, "c");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the object's own switch; activeInHierarchy also needs every ancestor switched
  // on.
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  // The parent's behaviours are woken and enabled before the child's.
  EXPECT_EQ(g_calls, (Calls{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  g_calls.clear();

  parent->SetActive(false);
  EXPECT_EQ(g_calls, (Calls{"p.OnDisable", "c.OnDisable"}));
  g_calls.clear();

  // A child switched off on its own stays off when the parent comes back.
  child->SetActive(false);
  // Awake belongs to the first activation only, so this second one gives just OnEnable.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"p.OnEnable"}));
  EXPECT_FALSE(child->activeInHierarchy());
}

// An object switched on again from its own OnDisable ends up wholly on: its other behaviours
// and its children stay on and keep being called; what ran before is stopped, and what its
// OnEnable started on the way back keeps running.
TEST_F(LifecycleTest, SwitchedOnAgainFromOnDisableStaysWhollyOn) {
  struct Reviver : Behaviour {
    bool revive = true;
    CoroutineHandle started;
    static Coroutine Forever() {
      for (;;) co_await WaitForNextFrame{};
    }
    void OnEnable() override { started = StartCoroutine(Forever()); }
    void OnDisable() override {
      g_calls.push_back("r.OnDisable");
      if (!revive) return;
      // Cleared before switching on, so a later OnDisable leaves the object off instead of
      // reviving it again.
      revive = false;
      gameObject()->SetActive(true);
    }
  };
  GameObject* parent = GameObject::Create("p");
  // Added before the probe, so its OnDisable runs first and turns the object back on before the
  // sibling or the child is told anything. That is why g_calls later holds r.OnDisable alone.
  auto* reviver = parent->AddComponent<Reviver>();
  Probe* sibling = AddProbe(parent, "p", true);
  GameObject* child = GameObject::Create("c", parent->transform());
  Probe* childProbe = AddProbe(child, "c", true);
  // Uses up the pending Start calls, so the last list of the test shows only Update and
  // LateUpdate.
  Frame(0.0);
  g_calls.clear();
  // A copy is needed because OnEnable overwrites started during the switch back on.
  CoroutineHandle before = reviver->started;

  parent->SetActive(false);
  EXPECT_TRUE(parent->activeSelf());
  EXPECT_TRUE(parent->activeInHierarchy());
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_TRUE(reviver->isActiveAndEnabled());
  EXPECT_TRUE(sibling->isActiveAndEnabled());
  EXPECT_TRUE(childProbe->isActiveAndEnabled());
  EXPECT_FALSE(before.IsRunning()) << "switching off stopped it";
  EXPECT_TRUE(reviver->started.IsRunning()) << "started by the OnEnable of the return";
  EXPECT_EQ(reviver->RunningCoroutineCount(), 1);
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable"}));
  g_calls.clear();
  Frame(0.0);
  EXPECT_EQ(g_calls, (Calls{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotEnableOrStart) {
  GameObject* go = GameObject::Create("a");
  Probe* p;
  {
    ConstructionScope scope;
    p = go->AddComponent<Probe>();
    p->id = "a";
    p->updates = true;
    // Still inside the scope, so the probe is already disabled when it is woken: Awake runs,
    // OnEnable does not.
    p->SetEnabled(false);
  }
  EXPECT_EQ(g_calls, (Calls{"a.Awake"}));
  g_calls.clear();
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  // OnEnable runs within this call, while Start waits for the next frame.
  p->SetEnabled(true);
  EXPECT_EQ(g_calls, (Calls{"a.OnEnable"}));
  g_calls.clear();
  Frame(0.0);
  EXPECT_EQ(g_calls, (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    bool done = false;
    void Update() override {
      // Without this guard the second frame would spawn another object and add its Awake and
      // OnEnable to the list.
      if (done) return;
      done = true;
      // The new probe wakes at once, in the middle of Update, but gets neither Start nor
      // LateUpdate in the frame that created it.
      AddProbe(GameObject::Create("n"), "n", true);
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  Frame(0.0);
  EXPECT_EQ(g_calls, (Calls{"n.Awake", "n.OnEnable"}));
  g_calls.clear();
  Frame(0.0);
  EXPECT_EQ(g_calls, (Calls{"n.Start", "n.Update", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateWakesAfterTheWholeTreeIsBuilt) {
  struct Wired : Behaviour {
    Transform* target = nullptr;
    bool sawTarget = false;
    void Awake() override { sawTarget = target != nullptr; }
  };
  Template t{"wired", [] {
               GameObject* root = GameObject::Create("root");
               auto* w = root->AddComponent<Wired>();
               GameObject* child = GameObject::Create("child", root->transform());
               // Set only after AddComponent has returned, so sawTarget is true only if
               // Instantiate holds Awake back until the builder is done.
               w->target = child->transform();
               return root;
             }};
  GameObject* go = Instantiate(t);
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(go->GetComponent<Wired>()->sawTarget);
  EXPECT_EQ(go->transform()->Find("child")->gameObject()->name(), "child");
}

TEST_F(LifecycleTest, DestroyImmediateDuringAwakeStopsEverythingElse) {
  struct SelfDestruct : Behaviour {
    void Awake() override { DestroyImmediate(gameObject()); }
  };
  GameObject* go = GameObject::Create("x");
  Ref<GameObject> ref(go);
  {
    // Holds back SelfDestruct's Awake; without the scope the object would be destroyed before
    // AddProbe could use it. The probe is never woken, so it gets no OnDisable or OnDestroy
    // either.
    ConstructionScope scope;
    go->AddComponent<SelfDestruct>();
    AddProbe(go, "after");
  }
  EXPECT_FALSE(ref);
  EXPECT_TRUE(g_calls.empty());
  // One more frame shows that no late Start reaches the destroyed probe.
  Frames(1);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("x");
  Probe* p = AddProbe(go, "p");
  g_calls.clear();
  Destroy(p);
  Frame(0.0);
  // The component lives to the end of the frame, so its pending Start still runs first. Update is
  // absent only because updates is false.
  EXPECT_EQ(g_calls, (Calls{"p.Start", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, DestroyParentDestroysChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  AddProbe(child, "c");
  Ref<GameObject> childRef(child);
  g_calls.clear();
  Destroy(parent);
  Frame(0.0);
  EXPECT_FALSE(childRef);
  // The child goes in the same frame as its parent, again after its pending Start.
  EXPECT_EQ(g_calls, (Calls{"c.Start", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, TransformHierarchyMath) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* child = GameObject::Create("c", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  // Scale, then turn, then move: (1,0,0) doubles to (2,0,0), a quarter turn about z makes it
  // (0,2,0), and the parent's position gives (10,2,0).
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  // The same steps backwards: (10,4,0) less (10,0,0) is (0,4,0), turned back it is (4,0,0), and
  // halved it is (2,0,0).
  child->transform()->SetPosition({10, 4, 0});
  EXPECT_NEAR(child->transform()->localPosition().x, 2.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->localPosition().y, 0.0f, 1e-4f);
  // Reparenting with world position kept.
  child->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform()->position().y, 4.0f, 1e-4f);
  EXPECT_NEAR(child->transform()->localScale().x, 2.0f, 1e-4f) << "world scale kept";
  // Sibling order.
  GameObject* a = GameObject::Create("a", parent->transform());
  GameObject* b = GameObject::Create("b", parent->transform());
  // The first child has left this parent, so a and b are its only children; moving b to index 0
  // pushes a to 1.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_FALSE(log().ContainsError("child"));
}

TEST_F(LifecycleTest, HooksMayAddAndRemoveHooksWhileTheyRun) {
  std::vector<std::string> seen;
  // A negative value means the second hook is not added yet, so the test relies on AddHook giving
  // ids of zero or more.
  int second = -1;
  int first = Application::AddHook(FramePhase::PostUpdate, [&] {
    seen.push_back("first");
    if (second < 0) {
      second = Application::AddHook(FramePhase::PostUpdate, [&] { seen.push_back("second"); });
    } else {
      // In the second frame this hook runs ahead of the one it removes, so "second" is never
      // recorded.
      Application::RemoveHook(second);
    }
  });
  Frame(0.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"first"})) << "a hook added meanwhile waits a frame";
  Frame(0.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first"})) << "removed before it ran";
  // The hook holds references to this test's locals, so it must be removed before they go out of
  // scope.
  Application::RemoveHook(first);
  Frame(0.0);
  EXPECT_EQ(seen.size(), 2u);
}
