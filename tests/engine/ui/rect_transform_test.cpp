/*
 * Checks how anchors, pivot, size and anchored position turn into actual rectangles, and how these
 * respond to parent resizes, reparenting, plain transform moves and canvas scaling. The tests
 * build a small tree under a canvas, change something, then read the result back as world corners,
 * as a rectangle in the parent's space or as an anchored position. Expected numbers are worked out
 * by hand for a 1920 × 1080 layout, whose centre is at world (960, 540) on an overlay canvas.
 */
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The rectangle of `rt` in its parent's space, from its world corners.
Rect InParent(const RectTransform* rt) {
  // c[0] is the lower-left corner and c[2] the upper-right. These two are enough only while `rt`
  // is not rotated against its parent, and the parent must exist.
  Vector3 c[4];
  rt->GetWorldCorners(c);
  engine::Transform* p = rt->parent();
  Vector3 a = p->InverseTransformPoint(c[0]), b = p->InverseTransformPoint(c[2]);
  return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
}

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

struct Case {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  Rect expected;  // in the parent's space; the parent is 400 × 200 with its pivot at the centre
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
  // The anchors pick a box in the parent, the pivot picks a point in that box, `pos` is added, and
  // the rectangle hangs on the result by the same pivot. For "half anchors, pivot bottom-left" the
  // box is -100..100 by -50..50, so its corner plus (10, 10) gives (-90, -40), and the size is the
  // box's own 200 × 100.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
      {"centre moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, {-20, -35, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {-190, 30, 100, 50}},
      {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}, {180, -120, 40, 40}},
      {"stretch all, no inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}},
      {"stretch all, 10 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}},
      {"stretch width, top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
      {"stretch height, pivot left", {0, 0}, {0, 1}, {0, 0.5f}, {5, 0}, {60, 0}, {-195, -100, 60, 200}},
      {"half anchors", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}},
      {"half anchors, pivot bottom-left", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {10, 10}, {0, 0},
       {-90, -40, 200, 100}},
  };
  auto* canvas = MakeCanvas();
  auto* parent = MakeRect("Parent", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0, 0}, {400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = MakeRect(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    Rect r = InParent(rt);
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // Compared exactly, unlike the rectangle: reading back must give the value that was set,
    // without rounding from the layout.
    EXPECT_EQ(rt->anchoredPosition(), c.pos);
    EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3f);
  }
}

TEST_F(RectTransformTest, ChildrenKeepAnchoredPositionsWhenTheParentResizes) {
  auto* canvas = MakeCanvas();
  auto* parent = MakeRect("Parent", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0, 0}, {400, 200});
  auto* corner = MakeRect("Corner", parent, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});
  auto* fill = MakeRect("Fill", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* inner = MakeRect("Inner", fill, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});

  // Half the new size is (300, 150), so the corner's pivot goes to (295, 145), and 50 less on both
  // axes gives (245, 95).
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(corner->anchoredPosition(), (Vector2{-5, -5}));
  ExpectRect(InParent(corner), 245, 95, 50, 50);
  ExpectRect(InParent(fill), -300, -150, 600, 300);
  // The grandchild follows its stretched parent's lower-left corner.
  ExpectRect(InParent(inner), -300, -150, 10, 10);
  // World positions read through the plain transform are current without another query.
  EXPECT_NEAR(corner->transform()->position().x, 960 + 245 + 50, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
  auto* canvas = MakeCanvas();
  auto* parent = MakeRect("Parent", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                          {0, 0}, {400, 200});
  auto* rt = MakeRect("R", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Offsets measure the lower-left and upper-right corners from their anchors. Here x runs from
  // -200 + 10 to 200 - 30, 360 wide, and y from -100 + 20 to 100 - 40, 140 high.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(InParent(rt), -190, -80, 360, 140);
  EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));

  // The inset replaces the stretched height: the top edge goes 15 below the parent's top at 100,
  // and the height becomes 50.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
  EXPECT_NEAR(InParent(rt).yMax(), 100 - 15, 1e-3f);
  EXPECT_NEAR(InParent(rt).height, 50, 1e-3f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 7, 80);
  EXPECT_NEAR(InParent(rt).x, -200 + 7, 1e-3f);
  EXPECT_NEAR(InParent(rt).width, 80, 1e-3f);

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
  EXPECT_NEAR(rt->rect().width, 120, 1e-3f);
}

TEST_F(RectTransformTest, ScaleAndRotationTurnTheWorldCorners) {
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("R", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 0}, {100, 50});
  // The pivot is the lower-left corner, at world (1060, 540), so doubling the scale must leave
  // c[0] where it is.
  rt->SetLocalScale({2, 2, 1});
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 200, 1e-3f);
  EXPECT_NEAR(c[0].x, 960 + 100, 1e-3f);  // scaling is about the pivot
  // Back to scale 1 first, so that the top-right corner is (100, 50) from the pivot, which the
  // quarter turn takes to (-50, 100).
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalEulerAngles({0, 0, 90});
  rt->GetWorldCorners(c);
  // Turned a quarter counter-clockwise about the pivot: the top-right corner is up-left.
  EXPECT_NEAR(c[2].x, 960 + 100 - 50, 1e-2f);
  EXPECT_NEAR(c[2].y, 540 + 100, 1e-2f);
}

TEST_F(RectTransformTest, TemplatesReparentedUnderACanvasKeepTheirAnchoredPosition) {
  auto* canvas = MakeCanvas();
  // The anchored position is set while the badge has no parent to measure from. Under the canvas
  // the same (100, -50) must count from the top-left corner, which puts the pivot at world (100,
  // 1030).
  engine::Template t{"Badge", [] {
                       auto* go = engine::GameObject::Create("Badge");
                       auto* rt = go->AddComponent<RectTransform>();
                       rt->SetAnchors({0, 1}, {0, 1});
                       rt->SetPivot({0, 1});
                       rt->SetSizeDelta({80, 40});
                       rt->SetAnchoredPosition({100, -50});
                       return go;
                     }};
  auto* go = engine::Instantiate(t, canvas->transform());
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{100, -50}));
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[1].x, 100, 1e-3f);         // top-left corner, from the screen's left
  EXPECT_NEAR(c[1].y, 1080 - 50, 1e-3f);   // and from its top

  // Keeping the world position instead moves the anchored position.
  auto* other = MakeRect("Other", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                         {300, 0}, {200, 200});
  Vector3 before = rt->position();
  // The pivot stays at world (100, 1030) while its anchor becomes the top-left corner of `other`
  // at (1160, 640), so the anchored position has to become (-1060, 390).
  rt->SetParent(other, true);
  EXPECT_NEAR(rt->position().x, before.x, 1e-3f);
  EXPECT_NEAR(rt->position().y, before.y, 1e-3f);
}

TEST_F(RectTransformTest, PlainTransformMovesAreKept) {
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect("R", canvas->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {10, 10});
  rt->SetPosition({700, 300, 0});  // world = screen pixels on an overlay canvas
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{700, 300}));
  // Local zero is the canvas's centre, but the anchor is its lower-left corner, hence half of 1920
  // × 1080.
  rt->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{960, 540}));
}

TEST_F(RectTransformTest, CanvasScalesTheReferenceLayoutToTheScreen) {
  engine::Screen::SetResolution(1280, 720);
  auto* canvas = MakeCanvas();
  EXPECT_NEAR(canvas->scaleFactor(), 1280.0f / 1920.0f, 1e-5f);
  auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
  EXPECT_NEAR(rt->rect().width, 1920, 1e-2f);
  EXPECT_NEAR(rt->rect().height, 1080, 1e-2f);
  auto* box = MakeRect("Box", rt, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {192, 108});
  Vector3 c[4];
  box->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x, 1280, 1e-2f);
  EXPECT_NEAR(c[2].y, 720, 1e-2f);
  EXPECT_NEAR(c[0].x, 1280 - 128, 1e-2f);

  // A different aspect blends width and height ratios; resizing the screen relayouts.
  engine::Screen::SetResolution(1920, 1440);
  engine::Canvas::ForceUpdateCanvases();
  // The geometric mean of the width ratio 1 and the height ratio 4/3, about 1.155.
  float expected = std::sqrt(1.0f * (1440.0f / 1080.0f));
  EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-4f);
  box->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x, 1920, 1e-2f);
  EXPECT_NEAR(c[2].y, 1440, 1e-2f);
}

TEST_F(RectTransformTest, ACanvasOnAPlainObjectGetsItsRectangle) {
  auto* go = engine::GameObject::Create("Bare");
  auto* child = engine::GameObject::Create("Child", go->transform());
  go->AddComponent<engine::Canvas>();
  // Fetched again because adding the canvas changes the object's transform to a rectangle. The
  // child was attached before that and must still end up under it.
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(child->transform()->parent(), rt);
  EXPECT_NEAR(rt->rect().width, 1920, 1e-3f);
}

TEST_F(RectTransformTest, CameraCanvasSharesTheCameraWorld) {
  auto* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(5);
  camGo->transform()->SetPosition({10, 2, -10});
  auto* canvas = MakeCanvas();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  auto* icon = MakeRect("Icon", canvas->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-96, -54}, {10, 10});
  // The top-right area of the view: world x = camera x + half width minus 0.1 of the width.
  Vector3 p = icon->position();
  // Orthographic size is half the view's height, so the view is 10 high and about 17.78 wide. The
  // icon's 96 and 54 units are 0.05 of 1920 and 1080, which puts it at about (18, 6.5).
  float halfW = 5.0f * 1920.0f / 1080.0f;
  EXPECT_NEAR(p.x, 10 + halfW - 2 * halfW * 0.05f, 1e-3f);
  EXPECT_NEAR(p.y, 2 + 5 - 10 * 0.05f, 1e-3f);
  Vector2 s = canvas->WorldToScreen(p);
  EXPECT_NEAR(s.x, 1920 - 96, 1e-2f);
  EXPECT_NEAR(s.y, 1080 - 54, 1e-2f);

  // The canvas follows the camera each frame.
  camGo->transform()->SetPosition({20, 2, -10});
  Frames(1);
  EXPECT_NEAR(icon->position().x, 20 + halfW - 2 * halfW * 0.05f, 1e-3f);
}

}  // namespace
}  // namespace velmora::test
