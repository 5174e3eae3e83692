/*
 * Tweens the alpha of groups, images and texts and the anchored position of a rectangle, reading
 * the values halfway and at the end. The tweens target components, while kills may name the game
 * object that holds them. A tween whose component is destroyed has to end without its callback.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/fixtures.h"

using engine::CanvasGroup;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Tweens;
using engine::Vector2;

namespace {

class TweensUiTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    go = GameObject::Create("panel");
    rect = go->AddComponent<RectTransform>();
  }
  GameObject* go = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(TweensUiTest, FadesGroupsImagesAndTexts) {
  auto* group = go->AddComponent<CanvasGroup>();
  auto* image = go->AddComponent<Image>();
  GameObject* label = GameObject::Create("label", rect);
  auto* text = label->AddComponent<Text>();
  group->SetAlpha(0.0f);
  image->SetColor(Color(1, 0.5f, 0, 1));
  text->SetColor(Color(0, 0, 1, 0));

  // This fade alone ignores the time scale. The test never changes the scale, so all three fades
  // are half done after 0.25 s.
  Tweens::FadeTo(group, 1.0f, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  Tweens::FadeTo(image, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::FadeTo(text, 1.0f, 0.5f).SetEase(Ease::Linear);
  Frame(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_EQ(image->color(), Color(1, 0.5f, 0, 0.5f));  // only the alpha moves
  EXPECT_FLOAT_EQ(text->color().a, 0.5f);
  Frame(0.25);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(image->color().a, 0.0f);
  EXPECT_EQ(text->color().a, 1.0f);
}

TEST_F(TweensUiTest, AnchoredMovesAndKillByObject) {
  rect->SetAnchoredPosition(Vector2(10, -25));
  bool shown = false;
  Tweens::AnchoredMoveYTo(rect, 0.0f, 0.35f).SetEase(Ease::OutCubic).OnComplete([&] {
    shown = true;
  });
  Frame(0.175);
  EXPECT_FALSE(shown);
  Frame(0.175);
  EXPECT_TRUE(shown);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 0));

  Tweens::AnchoredMoveXTo(rect, -390.0f, 0.3f).SetEase(Ease::Linear);
  Frame(0.15);
  // The way from 10 to -390 is -400, and half of it is -200, which gives -190.
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -190.0f);
  Tweens::AnchoredMoveTo(rect, Vector2(0, 0), 0.3f);
  Tweens::FadeTo(go->AddComponent<CanvasGroup>(), 0.0f, 0.3f);
  // Stopping the panel's tweens stops those on its rectangle and its group alike.
  EXPECT_EQ(Tweens::Kill(go), 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensUiTest, DestroyedGraphicEndsQuietly) {
  auto* image = go->AddComponent<Image>();
  int calls = 0;
  Tweens::FadeTo(image, 0.0f, 1.0f).OnComplete([&] { ++calls; });
  Frame(0.1);
  // Only the component goes; the panel object stays. The tween has to follow its own target, not
  // the object.
  engine::Destroy(image);
  Frames(90);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
