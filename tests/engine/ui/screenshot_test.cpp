/*
 * Draws one small interface through the offscreen SDL backend and compares colours in the captured
 * frame with where the layout says things are. The test builds all widgets first, runs frames,
 * stores the capture in `frame`, and only then samples it through rectangles' world corners, which
 * serve as pixel positions. The frame is 1280 pixels wide for a layout 1920 units wide, so a unit
 * is 2/3 of a pixel. Sample points are chosen to miss labels and neighbouring widgets, so moving
 * or resizing a widget can mean choosing new ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/game_window.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Color;
using engine::Image;
using engine::ProceduralArt;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr Color kBackground = Color::FromHex(0x1E2A44);
constexpr Color kPanel = Color::FromHex(0xF4E9D8);
constexpr Color kInk = Color::FromHex(0x2B2B2B);
constexpr Color kBarBack = Color::FromHex(0x444444);
constexpr Color kFill = Color::FromHex(0x4CAF50);
constexpr Color kGauge = Color::FromHex(0xFFC107);
// Only 16 or 17 steps of 255 away from kBackground in each channel, about 0.065. That is more than
// kTol, so the checks on clipped rows can still tell the view's face from the background; a
// tolerance of 0.1 could not.
constexpr Color kViewBack = Color::FromHex(0x2E3B55);
constexpr Color kItemA = Color::FromHex(0xE57373);
constexpr Color kItemB = Color::FromHex(0x64B5F6);
constexpr Color kButton = Color::FromHex(0x3D7BD9);

// Colour tolerance (red, green and blue).
constexpr float kTol = 0.04f;

class ScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1280, 720));
  }

  engine::Text* Label(engine::Transform* parent, const std::string& s, engine::FontFace face, Vector2 pos,
                      Vector2 size, int fontSize, Color c) {
    // Anchored to the parent's centre, so `pos` counts from there.
    auto* rt = MakeRect("Label " + s, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetFont(engine::Font::Get(face));
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetColor(c);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
  }

  // The frame's colour at a point of a rectangle given in 0..1 of its size.
  Color Sample(const RectTransform* rt, float u, float v) {
    // (0, 0) is the lower-left corner and (1, 1) the upper-right. Mixing just these two corners is
    // right only for rectangles that are not rotated.
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x = c[0].x + (c[2].x - c[0].x) * u, y = c[0].y + (c[2].y - c[0].y) * v;
    return ScreenPixel(*frame, static_cast<int>(x), static_cast<int>(y));
  }
  // Pixels inside a rectangle that differ from `bg`.
  int CountNot(const RectTransform* rt, Color bg) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    int n = 0;
    // The far edges are left out, so boxes that touch do not count each other's pixels. The wide
    // tolerance below keeps faint edge pixels from counting as ink.
    for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); ++y)
      for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
        if (!ColorWithin(ScreenPixel(*frame, x, y), bg, 0.1f)) ++n;
    return n;
  }

  // Null until the test captures a frame; Sample and CountNot read it without a check.
  std::shared_ptr<engine::Texture> frame;
};

TEST_F(ScreenshotTest, SmallInterfaceLandsWhereTheLayoutPutsIt) {
  if (!engine::Font::IsCjkFontAvailable()) GTEST_SKIP() << "no CJK font on this machine";
  auto* canvas = MakeCanvas();
  auto* bg = MakeRect("Background", canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bg->gameObject()->AddComponent<Image>()->SetColor(kBackground);

  // A panel with the four scripts.
  auto* panel = MakeBox("Panel", canvas->transform(), {-450, 0}, {800, 900});
  // The face is white so that the tint set below comes out as kPanel itself.
  panel->SetSprite(ProceduralArt::RoundedPanel(24, Color::white(), Color::FromHex(0x8A5A2B), 4));
  panel->SetType(Image::Type::Sliced);
  panel->SetColor(kPanel);
  // Kept for the ink count at the end, which takes kPanel as the background, so these boxes must
  // not overlap each other or another widget.
  engine::Text* labels[] = {
      Label(panel->transform(), "알림", engine::FontFace::Korean, {-180, 330}, {320, 110}, 72, kInk),
      Label(panel->transform(), "日本語", engine::FontFace::Japanese, {180, 330}, {320, 110}, 72, kInk),
      Label(panel->transform(), "简体中文", engine::FontFace::SimplifiedChinese, {-180, 190}, {320, 110}, 64, kInk),
      Label(panel->transform(), "繁體中文", engine::FontFace::TraditionalChinese, {180, 190}, {320, 110}, 64, kInk),
  };

  // A progress bar at 30 % and a radial gauge at a quarter.
  auto* bar = MakeBox("Bar", panel->transform(), {0, -300}, {600, 40}, kBarBack);
  auto* fillArea = MakeRect("FillArea", bar->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->gameObject()->AddComponent<Image>()->SetColor(kFill);
  auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
  slider->SetFillRect(fill);
  slider->SetInteractable(false);
  slider->SetTransition(engine::Selectable::Transition::None);  // no disabled tint on a progress bar
  // The fill covers 180 of the bar's 600 units, so the sample at 0.15 is in its middle and the one
  // at 0.6 well past its end.
  slider->SetValue(0.3f);
  auto* gauge = MakeBox("Gauge", panel->transform(), {0, -60}, {200, 200}, kGauge);
  gauge->SetSprite(ProceduralArt::Circle(128, Color::white()));
  gauge->SetType(Image::Type::Filled);
  gauge->SetFillMethod(Image::FillMethod::Radial360);
  // Passed as an int because the origin's meaning depends on the fill method; this enum belongs to
  // Radial360.
  gauge->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  gauge->SetFillAmount(0.25f);

  // A scroll list of ten rows in a 600-high view: rows past the view are clipped.
  auto* view = MakeRect("View", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {450, 100},
                        {500, 600});
  view->gameObject()->AddComponent<Image>()->SetColor(kViewBack);
  view->gameObject()->AddComponent<engine::RectMask2D>();
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  // Ten rows of 100 with a gap of 10 above each make 1100.
  auto* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1100});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 10; ++i) {
    // Row i spans 10 + 110 * i to 110 + 110 * i below the content's top. Row 5 spans 560 to 660 in
    // a view 600 high, so its sample at 0.9 (570 down) shows and the one at 0.1 (650 down) is
    // clipped.
    auto* row = MakeRect("Row", content, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10.0f - 110.0f * i}, {-40, 100});
    row->gameObject()->AddComponent<Image>()->SetColor(i % 2 ? kItemB : kItemA);
    Label(row, "항목 " + std::to_string(i + 1), engine::FontFace::Korean, {0, 0}, {400, 90}, 48, Color::white());
    rows.push_back(row);
  }

  // A button with a gradient face and a label.
  auto* buttonImage = MakeBox("Button", canvas->transform(), {450, -350}, {400, 130});
  buttonImage->SetSprite(ProceduralArt::RoundedPanel(30, Color::white()));
  buttonImage->SetType(Image::Type::Sliced);
  buttonImage->SetColor(kButton);
  buttonImage->gameObject()->AddComponent<engine::Button>();
  Label(buttonImage->transform(), "확인", engine::FontFace::Korean, {0, 0}, {300, 110}, 60, Color::white());

  // Icons along the top.
  const std::shared_ptr<engine::Sprite> icons[] = {ProceduralArt::Coin(128), ProceduralArt::Jewel(128),
                                                   ProceduralArt::Star(128), ProceduralArt::Chest(128)};
  for (int i = 0; i < 4; ++i) MakeBox("Icon", canvas->transform(), {250.0f + 140 * i, 470}, {110, 110})->SetSprite(icons[i]);

  Frames(2);
  frame = engine::Graphics::backend().CaptureFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width(), 1280);

  TempDir dir;
  std::string path = (dir.path() / "interface.png").string();
  ASSERT_TRUE(engine::Graphics::backend().SavePng(path));
  KeepScreenshot("interface.png");
  // Shows only that the saved file loads again; its pixels are not compared.
  ASSERT_NE(engine::Texture::LoadPng(path), nullptr);

  EXPECT_TRUE(ColorNear(Sample(bg, 0.02f, 0.5f), kBackground, kTol));
  EXPECT_TRUE(ColorNear(Sample(panel->rectTransform(), 0.5f, 0.1f), kPanel, kTol));
  // The rounded corner.
  EXPECT_TRUE(ColorNear(Sample(panel->rectTransform(), 0.0f, 1.0f), kBackground, 0.1f));
  EXPECT_TRUE(ColorNear(Sample(bar->rectTransform(), 0.15f, 0.5f), kFill, kTol));
  EXPECT_TRUE(ColorNear(Sample(bar->rectTransform(), 0.6f, 0.5f), kBarBack, kTol));
  // The gauge fills clockwise from the top: the upper-right quarter only.
  EXPECT_TRUE(ColorNear(Sample(gauge->rectTransform(), 0.65f, 0.65f), kGauge, kTol));
  // These points are about 42 units from the centre of a circle of radius 100, so panel colour
  // here means an unfilled part, not a miss.
  EXPECT_TRUE(ColorNear(Sample(gauge->rectTransform(), 0.35f, 0.65f), kPanel, kTol));
  EXPECT_TRUE(ColorNear(Sample(gauge->rectTransform(), 0.65f, 0.35f), kPanel, kTol));
  // Rows inside the view show; the sixth row is cut at the view's bottom edge.
  EXPECT_TRUE(ColorNear(Sample(rows[0], 0.05f, 0.5f), kItemA, kTol));
  // At 0.05 the point is 23 units into a 460-wide row, just left of the label's box, which starts
  // at 30.
  EXPECT_TRUE(ColorNear(Sample(rows[1], 0.05f, 0.5f), kItemB, kTol));
  EXPECT_TRUE(ColorNear(Sample(rows[5], 0.05f, 0.9f), kItemB, kTol));
  EXPECT_TRUE(ColorNear(Sample(rows[5], 0.05f, 0.1f), kBackground, kTol));
  EXPECT_TRUE(ColorNear(Sample(rows[7], 0.05f, 0.5f), kBackground, kTol));
  // 40 units in, before the label's box at 50.
  EXPECT_TRUE(ColorNear(Sample(buttonImage->rectTransform(), 0.1f, 0.5f), kButton, kTol));
  // Every label drew ink, and only inside its own box.
  for (auto* t : labels) {
    int ink = CountNot(t->rectTransform(), kPanel);
    EXPECT_GT(ink, 300) << t->text();
    // 4/9 is (1280 / 1920) squared and turns square units into pixels: 320 × 110 units are about
    // 15644 pixels, so the limit is about 9387. A box filled solid would exceed it.
    EXPECT_LT(ink, 0.6f * t->rectTransform()->rect().width * t->rectTransform()->rect().height * 4 / 9)
        << t->text();
  }
}

}  // namespace
}  // namespace velmora::test
