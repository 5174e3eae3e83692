/*
 * Feeds simulated pointer and key input to the UI event system and checks which object is hit,
 * which handlers run and in what order. A test lays out boxes at known places, queues input and
 * runs a frame to have it handled, so the checks come after the frame. Two helper components write
 * what they receive into a vector owned by the test: one implements the handler interfaces itself,
 * the other is a button that logs and then passes the event on to the normal button code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Input;
using engine::Vector2;

// Records the pointer notifications its object receives, as "name:kind".
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::ICancelHandler {
 public:
  // Only the pointer is kept, so the vector must outlive the notifications.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Add("click"); }
  void OnCancel(engine::BaseEventData&) override { Add("cancel"); }

 private:
  void Add(const char* kind) { log_->push_back(gameObject()->name() + ":" + kind); }
  std::vector<std::string>* log_;
};

// A button that reports its notifications before the standard handling, as a derived
// control would.
class TracingButton : public engine::Button {
 public:
  explicit TracingButton(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(engine::PointerEventData& e) override {
    log_->push_back("down");
    Button::OnPointerDown(e);
  }
  void OnPointerUp(engine::PointerEventData& e) override {
    log_->push_back("up");
    Button::OnPointerUp(e);
  }
  void OnPointerExit(engine::PointerEventData& e) override {
    log_->push_back("exit");
    Button::OnPointerExit(e);
  }
  // The log shows that the notification arrived, while a listener on onClick shows whether Button
  // acted on it. Without the call to the base, the click count would stay at zero.
  void OnPointerClick(engine::PointerEventData& e) override {
    log_->push_back("click");
    Button::OnPointerClick(e);
  }

 private:
  std::vector<std::string>* log_;
};

class EventSystemTest : public UiTest {
 protected:
  engine::EventSystem& es() { return engine::EventSystem::current(); }
  std::string TopName(Vector2 p) {
    // Raycast gives null when nothing is hit. The empty name lets the tables treat a miss like any
    // other result.
    engine::GameObject* g = es().Raycast(p);
    return g ? g->name() : "";
  }
};

TEST_F(EventSystemTest, RaycastFindsTheTopMostTarget) {
  auto* back = MakeCanvas("Back", 0);
  auto* front = MakeCanvas("Front", 5);
  MakeBox("Panel", back->transform(), {0, 0}, {400, 400});
  auto* first = MakeBox("First", back->transform(), {0, 0}, {100, 100});
  MakeBox("Later", back->transform(), {50, 0}, {100, 100});  // drawn after First: on top
  MakeBox("Overlay", front->transform(), {300, 300}, {50, 50});
  auto* noTarget = MakeBox("Decor", back->transform(), {-150, 0}, {50, 50});
  noTarget->SetRaycastTarget(false);

  // First covers x from -50 to 50 and Later from 0 to 100, so x = -20 is in First alone and x = 20
  // is in both, where the later sibling wins.
  struct {
    Vector2 at;
    const char* top;
  } cases[] = {
      {At(-20, 0), "First"}, {At(20, 0), "Later"}, {At(150, 150), "Panel"},
      {At(300, 300), "Overlay"}, {At(-150, 0), "Panel"},  // not a target: hits what is below
      {At(900, 500), ""},
  };
  for (auto& c : cases) EXPECT_EQ(TopName(c.at), c.top) << c.at.ToString();

  // Sorting order beats hierarchy order; an inactive object takes no hits.
  front->SetSortingOrder(-1);
  // FrontBox lies wholly inside Later, and it would win here if its canvas still had order 5.
  MakeBox("FrontBox", front->transform(), {20, 0}, {10, 10});
  EXPECT_EQ(TopName(At(20, 0)), "Later");
  first->gameObject()->SetActive(false);
  EXPECT_EQ(TopName(At(-20, 0)), "Panel");
  // RaycastAll goes on past the top hit and across canvases. First also covers this point but is
  // inactive, so it does not make a fourth.
  EXPECT_EQ(es().RaycastAll(At(20, 0)).size(), 3u);  // Later, Panel, FrontBox
}

TEST_F(EventSystemTest, OpacityGroupsLetHitsThroughOrStopInteraction) {
  auto* canvas = MakeCanvas();
  MakeBox("Below", canvas->transform(), {0, 0}, {400, 400});
  auto* popup = MakeBox("Popup", canvas->transform(), {0, 0}, {200, 200});
  auto* child = MakeBox("PopupButton", popup->transform(), {0, 0}, {50, 50});
  auto* group = popup->gameObject()->AddComponent<engine::CanvasGroup>();

  EXPECT_EQ(TopName(At(0, 0)), "PopupButton");
  group->SetAlpha(0.0f);  // invisible, still catches the pointer
  EXPECT_EQ(TopName(At(0, 0)), "PopupButton");
  // The setting reaches the whole subtree. The point (0, 0) is on the child and (80, 80) on the
  // popup alone, and both now fall through to Below.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(TopName(At(0, 0)), "Below");
  EXPECT_EQ(TopName(At(80, 80)), "Below");

  // A nested group that ignores its parents takes hits again.
  auto* inner = child->gameObject()->AddComponent<engine::CanvasGroup>();
  inner->SetIgnoreParentGroups(true);
  EXPECT_EQ(TopName(At(0, 0)), "PopupButton");

  // interactable off keeps hits but turns controls off.
  group->SetBlocksRaycasts(true);
  group->SetInteractable(false);
  // The button shares its object with the group, so a group also governs controls beside it. The
  // clicks go to (80, 80) to miss PopupButton, whose own group ignores this one.
  auto* button = popup->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Input::SimulateClick(At(80, 80));
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsInteractable());
  group->SetInteractable(true);
  Input::SimulateClick(At(80, 80));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MasksClipHits) {
  auto* canvas = MakeCanvas();
  auto* view = MakeRect("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {100, 100});
  view->gameObject()->AddComponent<engine::RectMask2D>();
  MakeBox("Item", view, {0, 80}, {100, 100});  // half outside the view
  // The view covers y from -50 to 50 and the item from 30 to 130. Only 30 to 50 can be hit, so 40
  // finds the item and 70 does not.
  EXPECT_EQ(TopName(At(0, 40)), "Item");
  EXPECT_EQ(TopName(At(0, 70)), "");
}

TEST_F(EventSystemTest, ButtonNotificationsFromSyntheticPointer) {
  auto* canvas = MakeCanvas();
  std::vector<std::string> log;
  auto* img = MakeBox("Button", canvas->transform(), {0, 0}, {200, 80});
  auto* button = img->gameObject()->AddComponent<TracingButton>(&log);
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });

  struct Step {
    const char* name;
    std::vector<engine::InputEvent::Kind> kinds;
    // One position for each entry in kinds; the loop reads both with the same index, so the
    // lengths must match.
    std::vector<Vector2> at;
    std::vector<std::string> expect;
    int clicks;
  };
  using K = engine::InputEvent::Kind;
  // The pointer also enters the button in these steps, but TracingButton does not log that, so no
  // list has an enter. The last row shows that a click depends on where the release lands, not on
  // the pointer having stayed inside.
  const Step steps[] = {
      {"press and release inside", {K::PointerDown, K::PointerUp}, {At(0, 0), At(10, 5)},
       {"down", "up", "click"}, 1},
      {"press, slide off, release", {K::PointerDown, K::PointerMove, K::PointerUp},
       {At(0, 0), At(500, 0), At(500, 0)}, {"down", "exit", "up"}, 0},
      {"press outside, release inside", {K::PointerDown, K::PointerUp}, {At(500, 0), At(0, 0)}, {}, 0},
      {"slide off and back before release", {K::PointerDown, K::PointerMove, K::PointerMove, K::PointerUp},
       {At(0, 0), At(500, 0), At(0, 0), At(0, 0)}, {"down", "exit", "up", "click"}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Start each step away from the button.
    Input::SimulatePointerMove(At(700, 0));
    Frames(1);
    // Clearing has to follow the frame: if the last step ended over the button, moving away logs
    // an exit that would otherwise count for this step.
    log.clear();
    clicks = 0;
    for (size_t i = 0; i < s.kinds.size(); ++i) {
      engine::InputEvent e;
      e.kind = s.kinds[i];
      e.position = s.at[i];
      Input::QueueEvent(e);
      // A frame after each event lets the hit be worked out at each position before the next event
      // comes.
      Frames(1);
    }
    EXPECT_EQ(log, s.expect);
    EXPECT_EQ(clicks, s.clicks);
  }

  // Press and release queued before one frame still make one click; not interactable, none.
  clicks = 0;
  Input::SimulateClick(At(0, 0));
  Frames(1);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Input::SimulateClick(At(0, 0));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsWorkAtTimeScaleZero) {
  // Scaled time stands still from here on, but input is still handled each frame, as a menu in a
  // paused game needs.
  engine::Time::SetTimeScale(0.0f);
  auto* canvas = MakeCanvas();
  auto* img = MakeBox("Button", canvas->transform(), {0, 0}, {200, 80});
  auto* button = img->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Input::SimulateClick(At(0, 0));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EnterAndExitReachTheHitAndItsParents) {
  auto* canvas = MakeCanvas();
  std::vector<std::string> log;
  auto* panel = MakeBox("Panel", canvas->transform(), {0, 0}, {400, 400});
  panel->gameObject()->AddComponent<Recorder>(&log);
  auto* a = MakeBox("A", panel->transform(), {-100, 0}, {100, 100});
  a->gameObject()->AddComponent<Recorder>(&log);
  auto* b = MakeBox("B", panel->transform(), {100, 0}, {100, 100});
  b->gameObject()->AddComponent<Recorder>(&log);

  Input::SimulatePointerMove(At(-100, 0));
  Frames(1);
  // The hit object is told first, then its parents going outward.
  EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "Panel:enter"}));
  log.clear();
  Input::SimulatePointerMove(At(100, 0));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:exit", "B:enter"}));  // Panel stays entered
  log.clear();
  Input::SimulatePointerMove(At(900, 0));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:exit", "Panel:exit"}));

  // An object that moves under a resting pointer is entered without a pointer event.
  log.clear();
  // The pointer still rests at (900, 0), outside Panel's own rectangle. Panel is entered all the
  // same, because it is a parent of the object that was hit.
  b->rectTransform()->SetAnchoredPosition({900, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:enter", "Panel:enter"}));

  // A handler on a parent takes the press of a child without one.
  log.clear();
  auto* plain = MakeBox("Plain", a->transform(), {0, 0}, {20, 20});
  (void)plain;
  Input::SimulateClick(At(-100, 0));
  Frames(1);
  // Entries are counted rather than the whole log compared, since the pointer's jump from (900, 0)
  // also logs exits and enters.
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:down"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:click"), 1);
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheButtonUnderThePointer) {
  auto* canvas = MakeCanvas();
  auto* view = MakeRect("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {300, 300});
  view->gameObject()->AddComponent<engine::Image>();
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  // The content hangs from the view's top edge, is as wide as the view and 1000 tall, which leaves
  // 700 to scroll.
  auto* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  std::vector<std::string> log;
  auto* img = MakeBox("Item", content, {0, -500}, {200, 100});
  img->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  // The position counts from the anchors just set, so the button's centre is 100 below the
  // content's top edge.
  img->rectTransform()->SetAnchoredPosition({0, -100});
  auto* button = img->gameObject()->AddComponent<TracingButton>(&log);
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });

  // The view's top edge is at y = 150, so this is the centre of the button.
  Vector2 p = At(0, 150 - 100);
  Input::SimulatePointerDown(p);
  Frames(1);
  Input::SimulatePointerMove(p + Vector2{0, 5});  // under the drag threshold
  Frames(1);
  EXPECT_TRUE(scroll->isDragging() == false);
  Input::SimulatePointerMove(p + Vector2{0, 20});
  Frames(1);
  EXPECT_TRUE(scroll->isDragging());
  // The drag starts where the threshold was passed; from there the content follows.
  Input::SimulatePointerMove(p + Vector2{0, 60});
  Frames(1);
  // The drag began at 20 and the pointer is now at 60, so the content has moved 40. The first 20
  // are not made up.
  EXPECT_NEAR(content->anchoredPosition().y, 40.0f, 1e-3f);
  Input::SimulatePointerUp(p + Vector2{0, 60});
  Frames(1);
  // The button moved up with the content and now covers y from 40 to 140, so the release at 110 is
  // still over it. The drag is what prevents the click, not a miss.
  EXPECT_EQ(clicks, 0);
  // The press ended when the scroll view took the drag; the release sends no second up.
  EXPECT_EQ(std::count(log.begin(), log.end(), "up"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 0);
}

TEST_F(EventSystemTest, BackKeyIsEscape) {
  auto* canvas = MakeCanvas();
  std::vector<std::string> log;
  auto* img = MakeBox("Dialog", canvas->transform(), {0, 0}, {100, 100});
  img->gameObject()->AddComponent<Recorder>(&log);
  // Cancel goes to the selected object, wherever the pointer is, so without a selection the dialog
  // would hear nothing.
  es().SetSelectedGameObject(img->gameObject());
  Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Escape));
  // The press and the release fall in the same frame: the key counts as pressed during that frame,
  // yet is no longer held.
  EXPECT_FALSE(Input::GetKey(engine::KeyCode::Escape));
  EXPECT_EQ(log, (std::vector<std::string>{"Dialog:cancel"}));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(EventSystemTest, DestroyedTargetsAreForgotten) {
  auto* canvas = MakeCanvas();
  auto* img = MakeBox("Button", canvas->transform(), {0, 0}, {100, 100});
  auto* button = img->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  Input::SimulatePointerDown(At(0, 0));
  Frames(1);
  // The press has already been handled, so the event system has a pressed object to forget. The
  // frame after this carries out the destruction before the release is queued.
  engine::Destroy(img->gameObject());
  Frames(1);
  Input::SimulatePointerUp(At(0, 0));
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // The pointer has not left the place where the button was, so a remembered hit would show up
  // here.
  EXPECT_FALSE(es().IsPointerOverGameObject());
}

}  // namespace
}  // namespace velmora::test
