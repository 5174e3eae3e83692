/*
 * Renders one crowded scene twice, first with the vector blender and then with the plain one, and
 * requires equal pixels. SetUp swaps in an offscreen backend so that frames can be captured
 * without a window. The blending mode is a global switch, which Draw sets before each render and
 * TearDown puts back. No engine frame runs between the two draws, so the blender is the only thing
 * that changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sdl_backend.h"
#include "engine/render/software_blitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Color;
using engine::ProceduralArt;
using engine::SoftwareBlitter;

class SoftwareFrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Graphics::SetBackend(engine::SdlBackend::CreateOffscreen(1280, 720));
  }
  void TearDown() override {
    // Returns to vector blending wherever the build has it, since the static switch outlives this
    // fixture.
    SoftwareBlitter::SetVectorBlend(SoftwareBlitter::HasVectorBlend());
    UiTest::TearDown();
  }

  // Selects the blender, draws the scene as it stands and returns the captured frame. It does not
  // advance time, so repeated calls show the same scene.
  std::shared_ptr<engine::Texture> Draw(bool vector) {
    SoftwareBlitter::SetVectorBlend(vector);
    engine::Graphics::RenderFrame();
    return engine::Graphics::backend().CaptureFrame();
  }
};

// A busy frame — overlapping sprites at several sizes, mirrored, tinted and faded, sliced
// translucent panels, plain translucent boxes and labels — is the same picture, pixel for pixel,
// whether the blender works four pixels at a time or one.
TEST_F(SoftwareFrameTest, VectorAndPlainBlendingDrawTheSamePicture) {
  // Without a vector path both draws would use the same code and the comparison would prove
  // nothing.
  if (!SoftwareBlitter::HasVectorBlend()) GTEST_SKIP() << "this build blends pixel by pixel only";
  // A fixed seed makes the positions, scales and sorting orders repeat from run to run.
  engine::Random::InitState(7);
  auto* camGo = engine::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  std::shared_ptr<engine::Sprite> art[] = {ProceduralArt::Coin(64), ProceduralArt::Jewel(64), ProceduralArt::Star(64),
                                           ProceduralArt::Chest(96), ProceduralArt::Circle(48, Color::FromHex(0x88CC44))};
  // Two tints are opaque and two translucent, so both kinds of blending occur.
  const Color tints[] = {Color::white(), Color(1, 1, 1, 0.45f), Color(1.0f, 0.6f, 0.6f, 1.0f), Color(0.5f, 0.7f, 1.0f, 0.8f)};
  for (int i = 0; i < 120; ++i) {
    auto* go = engine::GameObject::Create("Sprite");
    go->transform()->SetPosition({engine::Random::Range(-9.5f, 9.5f), engine::Random::Range(-5.5f, 5.5f), 0});
    float s = engine::Random::Range(0.4f, 2.2f);
    go->transform()->SetLocalScale({s, s, 1});
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // The periods 5, 3, 7 and 4 share no factor, so artwork, mirroring and tint do not change in
    // step. Sprite 21, for example, is a jewel flipped both ways at 0.45 alpha.
    sr->SetSprite(art[i % 5]);
    // Random orders make sprites overlap in a sequence unrelated to their creation.
    sr->SetSortingOrder(engine::Random::Range(0, 1000));
    sr->SetFlipX(i % 3 == 0);
    sr->SetFlipY(i % 7 == 0);
    sr->SetColor(tints[i % 4]);
  }
  auto* canvas = MakeCanvas();
  auto panel = ProceduralArt::RoundedPanel(12, Color(0, 0, 0, 0.5f));
  for (int i = 0; i < 20; ++i) {
    // Ten columns stand 190 apart but are 220 wide, so neighbours overlap by 30 units and
    // translucent panels blend over each other. Box 13 falls in column 3 of the second row, at
    // (-280, 100).
    auto* box = MakeBox("Panel", canvas->transform(), {-850.0f + 190.0f * (i % 10), -300.0f + 400.0f * (i / 10)},
                        {220, 60}, i % 2 ? Color::white() : Color(0.9f, 0.8f, 0.3f, 0.7f));
    box->SetSprite(panel);
    box->SetType(engine::Image::Type::Sliced);
    auto* t = MakeRect("Label", box->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                  ->gameObject()->AddComponent<engine::Text>();
    // Odd labels are Latin and even ones end in Hangul, which brings glyphs of both scripts into
    // the comparison.
    t->SetText(i % 2 ? "Lv." + std::to_string(i) : std::to_string(1000 + 37 * i) + " 골드");
    t->SetFontSize(36);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetColor(i % 3 ? Color::white() : Color(0.2f, 0.9f, 0.4f, 0.6f));
  }
  MakeBox("Veil", canvas->transform(), {0, 0}, {700, 300}, Color(0.1f, 0.2f, 0.6f, 0.35f));
  // Lets the new objects go through a frame before the first draw, so that both draws find them in
  // the same state.
  Frames(1);

  auto vector = Draw(true), plain = Draw(false);
  ASSERT_NE(vector, nullptr);
  ASSERT_NE(plain, nullptr);
  // The sizes are asserted because the loop below indexes both pixel arrays with one counter.
  ASSERT_EQ(vector->width(), plain->width());
  ASSERT_EQ(vector->height(), plain->height());
  int differing = 0;
  // Each unequal pair adds one, so a failure reports how many pixels differ.
  for (size_t i = 0; i < plain->pixels().size(); ++i) differing += plain->pixels()[i] != vector->pixels()[i];
  EXPECT_EQ(differing, 0);
  // Not an empty picture: the panels darken the background and the sprites colour it.
  int coloured = 0;
  // The mask drops the top byte; a pixel counts when any of its lower three bytes is set. At least
  // a quarter of the frame, 230400 pixels, has to be exceeded.
  for (uint32_t p : plain->pixels()) coloured += (p & 0x00ffffffu) != 0;
  EXPECT_GT(coloured, 1280 * 720 / 4);
  KeepScreenshot("software_frame.png");
}

}  // namespace
}  // namespace velmora::test
