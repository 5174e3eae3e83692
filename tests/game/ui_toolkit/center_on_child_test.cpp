#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/tween/stween_alpha.h"
#include "game/ui_toolkit/ue_center_on_child.h"
#include "game/ui_toolkit/ue_indicator.h"
#include "game/ui_toolkit/ue_indicator_item.h"
#include "tests/game/ui_toolkit/ui_test_support.h"

namespace {

using engine::Vector2;

// A dot whose lit image fades in 0.1 s of real time.
engine::Template DotTemplate() {
  return {"Dot", [] {
            auto* dot = engine::GameObject::Create("Dot");
            dot->AddComponent<engine::RectTransform>()->SetSizeDelta({20, 20});
            auto* lit = engine::GameObject::Create("Lit", dot->transform());
            lit->AddComponent<engine::RectTransform>()->SetSizeDelta({20, 20});
            lit->AddComponent<engine::Image>();
            auto* fade = lit->AddComponent<STweenAlpha>();
            fade->duration = 0.1f;
            fade->loopCount = 1;  // one pass (0 would repeat without end)
            dot->AddComponent<UEIndicatorItem>()->onImage = fade;
            return dot;
          }};
}

class CenterOnChildTest : public UiTest {
 protected:
  // A horizontal scroll view of `pages` pages, each as wide as the 400-wide view.
  UECenterOnChild* MakePager(int pages, bool withIndicator = false) {
    view = MakePanel("Pager", {400, 300});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    content = MakeRect("Pages", {400.0f * pages, 300}, {}, view);
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < pages; ++i) {
      engine::RectTransform* page = MakeRect("Page", {400, 300}, {}, content);
      page->SetAnchors({0, 0.5f}, {0, 0.5f});
      page->SetPivot({0, 0.5f});
      page->SetAnchoredPosition({400.0f * i, 0});
    }
    scroll->SetContent(content);
    auto* snap = view->gameObject()->AddComponent<UECenterOnChild>();
    snap->itemContainer = content;
    snap->speed = 2.0f;
    snap->onChange = [this](int cur, int last) { changes.push_back({cur, last}); };
    if (withIndicator) {
      engine::RectTransform* row = MakeRect("Dots", {200, 20}, {0, -200});
      indicator = row->gameObject()->AddComponent<UEIndicator>();
      indicator->itemTemplate = DotTemplate();
      snap->indicator = indicator;
    }
    snap->Init();
    return snap;
  }
  // Presses on the view, moves by `dx` in steps and releases there.
  void Drag(float dx) {
    Vector2 from = ScreenPoint(view);
    Press(from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) MoveTo({from.x + dx * i / steps, from.y});
    Release({from.x + dx, from.y});
  }
  float Position() const { return scroll->horizontalNormalizedPosition(); }
  float LitAlpha(int dot) const {
    return indicator->Items()[static_cast<size_t>(dot)]
        ->onImage->GetComponent<engine::Image>()
        ->alpha();
  }

  engine::RectTransform* view = nullptr;
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  UEIndicator* indicator = nullptr;
  std::vector<std::pair<int, int>> changes;
};

TEST_F(CenterOnChildTest, InitCountsPagesAndSetsTheDragDistance) {
  UECenterOnChild* snap = MakePager(5);
  EXPECT_EQ(snap->GetItemCount(), 5);
  EXPECT_FLOAT_EQ(snap->minDragDistance, 1920 * 0.25f);
  EXPECT_EQ(snap->scrollRect.get(), scroll);
}

TEST_F(CenterOnChildTest, ShortDragSnapsToTheNearestPage) {
  UECenterOnChild* snap = MakePager(5);
  scroll->SetHorizontalNormalizedPosition(0.3f);
  Frames(1);
  Drag(-20.0f);  // a little to the left: about 0.31, still nearest to page 1 (1.25 pages)
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(snap->CurrentTarget(), 1);
  Frames(30);
  EXPECT_NEAR(Position(), 0.25f, 1e-4f);
  EXPECT_FALSE(snap->IsSnapping());
}

TEST_F(CenterOnChildTest, LongDragsTurnPagesWithinTheEnds) {
  UECenterOnChild* snap = MakePager(3);
  Drag(-600.0f);  // leftwards, further than a quarter of the screen: the next page
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 1);
  EXPECT_NEAR(Position(), 0.5f, 1e-4f);
  Drag(-600.0f);
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 2);
  EXPECT_NEAR(Position(), 1.0f, 1e-4f);
  changes.clear();
  Drag(-600.0f);  // past the last page: no snap and no change
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 2);
  EXPECT_TRUE(changes.empty());

  Drag(600.0f);  // rightwards: back a page
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 1);
  snap->MovePrevious();
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 0);
  changes.clear();
  Drag(600.0f);  // before the first page: nothing
  Frames(60);
  EXPECT_EQ(snap->CurrentTarget(), 0);
  EXPECT_TRUE(changes.empty());
}

// speed 2 over a quarter of the travel is 0.125 s of game time: the position is written once
// when the snap starts and at the end of every frame until the curve reaches its end.
TEST_F(CenterOnChildTest, SnapTakesDistanceOverSpeedInGameTime) {
  struct Case {
    float timeScale;
    int framesToArrive;
  };
  for (Case c : {Case{1.0f, 7}, Case{2.0f, 3}}) {
    SCOPED_TRACE(c.timeScale);
    UECenterOnChild* snap = MakePager(5);
    engine::Time::SetTimeScale(c.timeScale);
    Frames(1);
    snap->MoveNext();
    Frames(c.framesToArrive - 1);
    EXPECT_LT(Position(), 0.25f - 0.01f);
    Frames(1);
    EXPECT_NEAR(Position(), 0.25f, 1e-4f);
    engine::Time::SetTimeScale(1.0f);
    engine::DestroyImmediate(view->gameObject());
  }
  // Game time stopped: the snap waits.
  UECenterOnChild* snap = MakePager(5);
  engine::Time::SetTimeScale(0.0f);
  Frames(1);
  snap->MoveNext();
  Frames(30);
  EXPECT_NEAR(Position(), 0.0f, 1e-4f);
  EXPECT_TRUE(snap->IsSnapping());
}

TEST_F(CenterOnChildTest, CurveShapesTheMotion) {
  UECenterOnChild* snap = MakePager(5);
  snap->curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);  // straight to the end
  Frames(1);
  snap->SnapTo(4);
  EXPECT_NEAR(Position(), 1.0f, 1e-4f);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 0}}));
  EXPECT_EQ(snap->LastTarget(), 0);
}

TEST_F(CenterOnChildTest, ADragStopsTheSnapUnderWay) {
  UECenterOnChild* snap = MakePager(5);
  Frames(1);
  snap->MoveNext();
  Frames(2);
  ASSERT_TRUE(snap->IsSnapping());
  Vector2 from = ScreenPoint(view);
  Press(from);
  MoveTo({from.x - 30.0f, from.y});  // past the drag threshold: the drag begins
  EXPECT_FALSE(snap->IsSnapping());
}

TEST_F(CenterOnChildTest, MissingViewOrPagesEndTheSnapWithAnError) {
  engine::RectTransform* bare = MakeRect("Bare", {100, 100});
  auto* lonely = bare->gameObject()->AddComponent<UECenterOnChild>();
  lonely->Init();
  lonely->SnapTo(-1);
  EXPECT_TRUE(log().HasError("Scroll Rect can not be null"));

  UECenterOnChild* empty = MakePager(0);
  empty->SnapTo(-1);
  EXPECT_TRUE(log().HasError("Item count can not be zero"));
  EXPECT_TRUE(changes.empty());
}

TEST_F(CenterOnChildTest, IndicatorLightsTheCurrentPage) {
  UECenterOnChild* snap = MakePager(4, /*withIndicator=*/true);
  ASSERT_EQ(indicator->Items().size(), 4u);
  Frames(10);
  EXPECT_FLOAT_EQ(LitAlpha(0), 1.0f);
  for (int dot = 1; dot < 4; ++dot) EXPECT_FLOAT_EQ(LitAlpha(dot), 0.0f);

  snap->SnapTo(2);
  Frames(10);
  EXPECT_FLOAT_EQ(LitAlpha(2), 1.0f);
  EXPECT_FLOAT_EQ(LitAlpha(0), 0.0f);

  // A second Init makes a fresh row rather than a second one.
  snap->Init();
  Frames(1);
  EXPECT_EQ(indicator->Items().size(), 4u);
  EXPECT_EQ(indicator->transform()->childCount(), 4);
}

}  // namespace
