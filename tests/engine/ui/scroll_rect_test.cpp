/*
 * Drives a 300-unit view over 1000-unit-high content with simulated pointer and wheel input, and
 * reads the outcome from the content's anchored y. SetUp builds a vertical-only scroll view for
 * each test, and its listener collects the reported positions in a vector that tests can clear and
 * count. The content hangs from the view's top edge, so y runs from 0 at the top to 1000 - 300 =
 * 700 at the bottom. Each simulated event is followed by a frame, which gives the scroll view its
 * chance to react before the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Input;
using engine::ScrollRect;
using engine::Vector2;

// Listens to the drag notifications of the scroll view it sits beside, as a snap scroller does.
class DragWatcher : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& e) override { begins.push_back(e.position); }
  void OnEndDrag(engine::PointerEventData& e) override { ends.push_back(e.position); }
  std::vector<Vector2> begins, ends;
};

class ScrollRectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas();
    view = MakeRect("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    view->gameObject()->AddComponent<engine::Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    // The anchors span the view's top edge and the pivot is the content's top centre, so raising y
    // moves the content up and reveals what lies lower.
    content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->onValueChanged().AddListener([this](Vector2 p) { changes.push_back(p); });
  }

  // Presses at the view's centre, passes the drag threshold, then moves `dy` more over
  // `frames` frames and releases.
  void Drag(float dy, int frames) {
    Vector2 p = At(0, 0);
    Input::SimulatePointerDown(p);
    Frames(1);
    // This step goes the same way as the drag and comes on top of `dy`: Drag(100, 4) starts at 12,
    // moves four times 25 and releases at 112.
    p.y += dy > 0 ? 12 : -12;
    Input::SimulatePointerMove(p);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      p.y += dy / frames;
      Input::SimulatePointerMove(p);
      Frames(1);
    }
    Input::SimulatePointerUp(p);
    Frames(1);
  }
  float y() const { return content->anchoredPosition().y; }

  engine::RectTransform* view = nullptr;
  engine::RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalisedPositionMapsToTheContentOffset) {
  // The normalised position is 1 at the top and falls as the content rises: 1 - y / 700, so y =
  // 175 gives 0.75.
  struct {
    float anchoredY, normalised;
  } cases[] = {{0, 1}, {700, 0}, {350, 0.5f}, {175, 0.75f}};
  for (auto& c : cases) {
    content->SetAnchoredPosition({0, c.anchoredY});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalised, 1e-4f) << c.anchoredY;
    // Back to the top first, so that the setter has to produce the offset itself rather than find
    // it already there.
    content->SetAnchoredPosition({0, 0});
    scroll->SetVerticalNormalizedPosition(c.normalised);
    EXPECT_NEAR(y(), c.anchoredY, 1e-3f) << c.normalised;
  }
  // Content shorter than the view: nothing to scroll.
  content->SetSizeDelta({0, 200});
  content->SetAnchoredPosition({0, 0});
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
  scroll->SetVerticalNormalizedPosition(0.3f);
  EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollRectTest, ValueChangedFollowsEveryMove) {
  // Lets anything raised by the set-up itself arrive before the list is cleared.
  Frames(1);
  changes.clear();
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_TRUE(changes.empty());  // raised once per frame, after the move
  Frames(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].y, 0.5f, 1e-4f);
  // Frames in which nothing moves must add no notification.
  Frames(3);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaCarriesItOn) {
  Drag(150, 5);
  float released = y();
  EXPECT_GT(released, 140.0f);
  EXPECT_GT(scroll->velocity().y, 0.0f);
  std::vector<float> positions;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    positions.push_back(y());
  }
  // Nothing touches the pointer any more, so movement past the release point comes from inertia
  // alone.
  EXPECT_GT(positions.back(), released);
  // Slows down: later steps are shorter than the first.
  EXPECT_LT(positions[29] - positions[28], positions[1] - positions[0]);
  Frames(600);
  // An exact comparison: the velocity has to end at zero, not merely shrink towards it.
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  EXPECT_LE(y(), 700.0f + 1e-3f);  // springs back inside the content
  EXPECT_FALSE(changes.empty());
}

TEST_F(ScrollRectTest, InertiaRunsOnUnscaledTime) {
  // Set before the drag. With scaled time each frame would last zero seconds and the content would
  // stay where it was released.
  engine::Time::SetTimeScale(0.0f);
  Drag(150, 5);
  float released = y();
  Frames(10);
  EXPECT_GT(y(), released);
}

TEST_F(ScrollRectTest, PastTheEdgeElasticSpringsBackAndClampedStops) {
  Drag(-200, 5);  // pull the top down past the view's top
  EXPECT_LT(y(), -10.0f);
  EXPECT_GT(y(), -200.0f);  // rubber band: less than the pointer moved
  Frames(120);
  EXPECT_NEAR(y(), 0.0f, 1.0f);

  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  Drag(-200, 5);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  // Far more than the 700 units available; the 60 frames afterwards show that leftover inertia
  // does not carry the content past the limit either.
  Drag(2000, 5);
  Frames(60);
  EXPECT_NEAR(y(), 700.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NoInertiaStopsAtRelease) {
  scroll->SetInertia(false);
  Drag(100, 4);
  float released = y();
  Frames(10);
  // Compared exactly, since without inertia not even a tiny drift is allowed.
  EXPECT_EQ(y(), released);
}

TEST_F(ScrollRectTest, DragNotificationsReachOtherComponentsOfTheView) {
  auto* watcher = view->gameObject()->AddComponent<DragWatcher>();
  Drag(100, 4);
  ASSERT_EQ(watcher->begins.size(), 1u);
  ASSERT_EQ(watcher->ends.size(), 1u);
  // The drag begins at the move that crossed the threshold, 12 units from the press, and ends 100
  // further on.
  EXPECT_NEAR(watcher->begins[0].y, At(0, 12).y, 1e-3f);
  EXPECT_NEAR(watcher->ends[0].y, At(0, 112).y, 1e-3f);
}

TEST_F(ScrollRectTest, WheelScrolls) {
  Input::SimulateScroll(At(0, 0), {0, -2});  // two steps down
  Frames(1);
  // A negative wheel delta raises y, so two steps down give plus twice the sensitivity.
  EXPECT_NEAR(y(), 2 * scroll->scrollSensitivity(), 1e-3f);
}

}  // namespace
}  // namespace velmora::test
