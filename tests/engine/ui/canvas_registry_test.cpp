// The frame's canvas lists come from a registry, not from walking the scenes. After every kind
// of change they must still name exactly the canvases a depth-first walk of the active objects
// finds, in the walk's order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/construction_scope.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "tests/support/ui_fixture.h"

namespace {
using namespace engine;

class CanvasRegistryTest : public velmora::test::UiTest {
 protected:
  // What the registry must agree with: active objects, depth first, scenes in order.
  static std::vector<Canvas*> WalkScenes() {
    std::vector<Canvas*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
      if (!go->activeInHierarchy()) return;
      for (auto& c : go->components())
        if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->IsDestroying() && cv->sortsAsRoot())
          out.push_back(cv);
      for (Transform* child : go->transform()->children()) walk(child->gameObject());
    };
    for (auto& s : World::Get().scenes())
      for (GameObject* root : s->GetRootGameObjects()) walk(root);
    return out;
  }

  static std::vector<std::string> Names(const std::vector<Canvas*>& list) {
    std::vector<std::string> out;
    for (Canvas* c : list) out.push_back(c->gameObject()->name());
    return out;
  }

  // The registry's hierarchy order is the walk's, and so is the draw order's tie-break.
  void ExpectAgrees(const std::vector<std::string>& expected) {
    std::vector<Canvas*> listed;
    Canvas::ActiveRootCanvases(listed);
    EXPECT_EQ(Names(listed), expected);
    EXPECT_EQ(listed, WalkScenes());
  }
};

TEST_F(CanvasRegistryTest, FollowsCreationActivationNestingAndDestruction) {
  Canvas* a = MakeCanvas("a");
  Canvas* b = MakeCanvas("b");
  ExpectAgrees({"a", "b"});

  // Disabled component, inactive object, inactive parent.
  b->SetEnabled(false);
  ExpectAgrees({"a"});
  b->SetEnabled(true);
  b->gameObject()->SetActive(false);
  ExpectAgrees({"a"});
  b->gameObject()->SetActive(true);
  GameObject* holder = GameObject::Create("holder");
  Canvas* c = MakeCanvas("c");
  c->transform()->SetParent(holder->transform(), false);
  ExpectAgrees({"a", "b", "c"});
  holder->SetActive(false);
  ExpectAgrees({"a", "b"});
  holder->SetActive(true);

  // Nested under another canvas: not a root, unless it sorts on its own.
  c->transform()->SetParent(a->transform(), false);
  ExpectAgrees({"a", "b"});
  c->SetOverrideSorting(true);
  ExpectAgrees({"a", "c", "b"});
  // With the outer canvas switched off, the inner one is a root again.
  c->SetOverrideSorting(false);
  a->SetEnabled(false);
  ExpectAgrees({"c", "b"});
  a->SetEnabled(true);

  // Sibling order decides the walk's order.
  b->transform()->SetAsFirstSibling();
  ExpectAgrees({"b", "a"});
  c->SetOverrideSorting(true);
  GameObject* deep = GameObject::Create("deep", holder->transform());
  Canvas* d = MakeCanvas("d");
  d->transform()->SetParent(deep->transform(), false);
  holder->transform()->SetAsFirstSibling();
  ExpectAgrees({"d", "b", "a", "c"});

  // Two canvases on one object come in component order; the walk checks the outer object
  // first. A destroyed component is out at once, before the frame ends.
  Canvas* second = d->gameObject()->AddComponent<Canvas>();
  ExpectAgrees({"d", "d", "b", "a", "c"});
  Destroy(second);
  ExpectAgrees({"d", "b", "a", "c"});
  Frames(1);
  ExpectAgrees({"d", "b", "a", "c"});

  // A destroyed object's canvases (and those below it) stay until the frame ends, as the
  // object does; destroying at once takes them out at once.
  Destroy(a->gameObject());
  ExpectAgrees({"d", "b", "a", "c"});
  Frames(1);
  ExpectAgrees({"d", "b"});
  DestroyImmediate(holder);
  ExpectAgrees({"b"});
  Frames(1);
  ExpectAgrees({"b"});
}

TEST_F(CanvasRegistryTest, ScenesComeInLoadOrder) {
  Canvas* early = MakeCanvas("early");
  DontDestroyOnLoad(early->gameObject());
  MakeCanvas("late");
  std::vector<Canvas*> walked = WalkScenes();
  ExpectAgrees(Names(walked));
  ASSERT_EQ(walked.size(), 2u);
}

TEST_F(CanvasRegistryTest, CanvasesBuiltInsideAScopeCountOnceTheyWake) {
  Canvas* inner = nullptr;
  {
    ConstructionScope scope;
    inner = MakeCanvas("built");
    ExpectAgrees({"built"});
  }
  ExpectAgrees({"built"});
  // Switched off and on through its object while the canvas itself stays enabled.
  inner->gameObject()->SetActive(false);
  ExpectAgrees({});
  inner->gameObject()->SetActive(true);
  ExpectAgrees({"built"});
}

TEST_F(CanvasRegistryTest, DrawOrderSortsTheRegisteredCanvases) {
  auto* camGo = GameObject::Create("cam");
  auto* cam = camGo->AddComponent<Camera>();
  Canvas* overlayHigh = MakeCanvas("overlayHigh", 5);
  Canvas* overlayLow = MakeCanvas("overlayLow", -1);
  Canvas* camera = MakeCanvas("camera", 10);
  camera->SetRenderMode(RenderMode::ScreenSpaceCamera);
  camera->SetWorldCamera(cam);
  MakeCanvas("overlayTie", 5);
  EXPECT_EQ(Names(Canvas::CanvasesInDrawOrder()),
            (std::vector<std::string>{"camera", "overlayLow", "overlayHigh", "overlayTie"}));
  overlayHigh->transform()->SetAsLastSibling();
  EXPECT_EQ(Names(Canvas::CanvasesInDrawOrder()),
            (std::vector<std::string>{"camera", "overlayLow", "overlayTie", "overlayHigh"}));
  overlayLow->SetEnabled(false);
  EXPECT_EQ(Names(Canvas::CanvasesInDrawOrder()),
            (std::vector<std::string>{"camera", "overlayTie", "overlayHigh"}));
}

}  // namespace
