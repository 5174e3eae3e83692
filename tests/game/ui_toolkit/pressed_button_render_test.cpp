#include <gtest/gtest.h>

#include <utility>

#include "engine/render/graphics.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/ui_toolkit/ue_button.h"
#include "tests/game/ui_toolkit/ui_test_support.h"
#include "tests/support/pixels.h"

namespace {

using engine::Color;
using velmora::test::ColorWithin;
using velmora::test::KeepScreenshot;

constexpr Color kBack = Color::FromHex(0x1E2A44);
constexpr Color kButton = Color::FromHex(0xE8833A);

// Colour tolerance (red, green and blue).
constexpr float kTol = 0.05f;

// A jelly button drawn off-screen while it is held: the picture shows it squashed to the press
// depth, wider and lower than at rest, around the same centre.
class PressedButtonRenderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1920, 1080));
    engine::RectTransform* back = MakeRect("Back", {1920, 1080});
    back->gameObject()->AddComponent<engine::Image>()->SetColor(kBack);
    back->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::RectTransform* rect = MakePanel("Jelly", {400, 200});
    rect->gameObject()->GetComponent<engine::Image>()->SetColor(kButton);
    button = rect->gameObject()->AddComponent<UEButton>();
    button->SetTargetGraphic(rect->gameObject()->GetComponent<engine::Image>());
    button->SetReactionType(UEReactionType::Jelly);
    Frames(1);
  }

  // Width and height of the button through the middle of the frame: whatever is not background
  // (the pressed tint darkens the button's colour).
  std::pair<int, int> ButtonExtent() {
    auto frame = engine::Graphics::backend().CaptureFrame();
    EXPECT_NE(frame, nullptr);
    if (!frame) return {0, 0};
    int w = 0, h = 0;
    for (int x = 0; x < frame->width(); ++x)
      if (!ColorWithin(frame->GetPixel(x, frame->height() / 2), kBack, kTol)) ++w;
    for (int y = 0; y < frame->height(); ++y)
      if (!ColorWithin(frame->GetPixel(frame->width() / 2, y), kBack, kTol)) ++h;
    return {w, h};
  }

  UEButton* button = nullptr;
};

TEST_F(PressedButtonRenderTest, HeldJellyButtonIsDrawnSquashed) {
  auto [restW, restH] = ButtonExtent();
  EXPECT_NEAR(restW, 400, 3);
  EXPECT_NEAR(restH, 200, 3);

  Press(ScreenPoint(button->transform()->GetComponent<engine::RectTransform>()));
  Frames(12);  // past the 0.15 s press
  auto [w, h] = ButtonExtent();
  EXPECT_NEAR(w, 500, 4) << "1.25 times as wide";
  EXPECT_NEAR(h, 180, 4) << "0.9 times as high";
  KeepScreenshot("jelly_pressed.png");
}

}  // namespace
