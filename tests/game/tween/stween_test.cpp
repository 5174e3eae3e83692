/*
 * Runs tween components on game objects in a test world and checks what they write to transforms,
 * rectangles, graphics and sprites. Begin arms the tween and, unless restoreBeforeStart is off,
 * writes the start value at once; the following frames write the eased values. The end is noticed
 * at the next query, whether by IsPlaying or by the next frame, while Stop raises the completion
 * immediately. Frames of 0.25 s on linear tweens of 1 s make the expected values plain quarters of
 * the range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/stween_alpha.h"
#include "game/tween/stween_color.h"
#include "game/tween/stween_group.h"
#include "game/tween/stween_position.h"
#include "game/tween/stween_position_x.h"
#include "game/tween/stween_position_y.h"
#include "game/tween/stween_position_z.h"
#include "game/tween/stween_rotate.h"
#include "game/tween/stween_scale.h"
#include "game/tween/stween_scale_x.h"
#include "game/tween/stween_scale_y.h"
#include "game/tween/stween_size.h"
#include "game/tween/stween_size_x.h"
#include "game/tween/stween_size_y.h"
#include "tests/support/fixtures.h"

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using Type = SimpleTweenerEx::EasingType;

namespace {

class STweenTest : public velmora::test::WorldTest {
 protected:
  // A one-pass, 1-second linear tween component (the authored default of 0 passes loops
  // without end).
  template <class C>
  C* Make(GameObject* go) {
    auto* c = go->template AddComponent<C>();
    // These fields are set before Begin, which arms the tweener from them. Tests change further
    // fields between Make and Begin for the same reason.
    c->duration = 1.0f;
    c->loopCount = 1;
    return c;
  }
  GameObject* UiObject(const char* name = "ui") {
    GameObject* go = GameObject::Create(name);
    // A RectTransform takes the place of the plain transform, so tests may cast transform() of
    // such an object to it.
    go->AddComponent<RectTransform>();
    return go;
  }
};

TEST_F(STweenTest, AlphaWritesTheGroupOrElseTheGraphicAndCompletesAFrameAfterTheEnd) {
  GameObject* go = UiObject();
  auto* group = go->AddComponent<CanvasGroup>();
  auto* image = go->AddComponent<Image>();
  auto* alpha = Make<STweenAlpha>(go);
  int completions = 0;
  alpha->AddOnComplete([&] { ++completions; });
  alpha->Begin(0.0f, 1.0f, Type::LinearEasing);
  EXPECT_EQ(group->alpha(), 0.0f);  // the start is written at play time
  Frame(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_EQ(image->alpha(), 1.0f);  // the group takes it
  Frame(0.25);
  Frame(0.25);
  Frame(0.25);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(completions, 0);
  // Four frames have written the final value, but the tween is still open. IsPlaying closes it,
  // raises the callback and then answers false.
  EXPECT_FALSE(alpha->IsPlaying());  // asking ends it
  EXPECT_EQ(completions, 1);
  Frame(0.25);
  EXPECT_EQ(completions, 1);

  GameObject* bare = UiObject("bare");
  auto* img = bare->AddComponent<Image>();
  auto* fade = Make<STweenAlpha>(bare);
  // Without an easing type the component keeps its linear default, so a quarter of the way from 1
  // to 0 is 0.75.
  fade->Begin(1.0f, 0.0f);
  Frame(0.25);
  EXPECT_FLOAT_EQ(img->alpha(), 0.75f);
  EXPECT_EQ(img->color().a, 1.0f);  // the renderer's opacity, not the colour's

  // Nothing to fade: no crash, nothing written.
  auto* none = Make<STweenAlpha>(GameObject::Create("plain"));
  none->Begin(0.0f, 1.0f);
  Frames(70);
}

TEST_F(STweenTest, CompletionFollowsTheFrameOfTheLastWriteAndCanDeactivate) {
  GameObject* go = GameObject::Create("scale");
  auto* scale = Make<STweenScale>(go);
  scale->inActiveOnComplete = true;
  bool completedWhileActive = false;
  // The listener records the active state at the moment of the call, because a check made
  // afterwards could not show which came first.
  scale->SetOnComplete([&] { completedWhileActive = go->activeSelf(); });
  scale->Begin(Vector3(0, 0, 0), Vector3(2, 2, 2));
  // Four frames reach the end value with the object still active. The completion and the switching
  // off belong to the fifth frame.
  for (int i = 0; i < 4; ++i) Frame(0.25);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(go->activeSelf());
  Frame(0.25);
  EXPECT_TRUE(completedWhileActive);  // raised before the object is switched off
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(STweenTest, UnscaledTimeIgnoresTheGameSpeed) {
  struct Case {
    float timeScale;
    bool unscaled;
    float after;  // x after one 0.25 s frame of a 0 → 1 tween over 1 s
  };
  // A 0.25 s frame at time scale 1.6 is 0.4 s of game time, and at scale 0 it is none. Unscaled
  // tweens advance by 0.25 s in both cases.
  const Case cases[] = {
      {1.6f, true, 0.25f}, {0.0f, true, 0.25f}, {1.6f, false, 0.4f}, {0.0f, false, 0.0f}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    GameObject* go = GameObject::Create("x");
    auto* move = Make<STweenScaleX>(go);
    move->unscaledTime = c.unscaled;
    move->Begin(0.0f, 1.0f);
    Frame(0.25);
    EXPECT_NEAR(go->transform()->localScale().x, c.after, 1e-5f)
        << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
    // A tween of one axis has to leave the other axes as they were.
    EXPECT_EQ(go->transform()->localScale().y, 1.0f);
  }
}

TEST_F(STweenTest, StopEndsWhereItIsAndRaisesTheCompletionAtOnce) {
  GameObject* go = GameObject::Create("y");
  auto* move = Make<STweenPositionY>(go);
  move->inActiveOnComplete = true;
  std::vector<std::string> calls;
  // AddOnComplete appends, and the listeners run in the order in which they were added.
  move->AddOnComplete([&] { calls.push_back("authored"); });
  move->AddOnComplete([&] { calls.push_back("added"); });
  move->Begin(0.0f, 10.0f);
  Frame(0.25);
  // Both listeners run inside this call, so no further frame is needed before they are checked.
  // The value stays at a quarter of the way, 2.5 of 10.
  move->Stop();
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "added"}));
  EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2.5f);  // not moved to the end
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(move->IsPlaying());

  // SetOnComplete leaves only its own listener.
  go->SetActive(true);
  calls.clear();
  move->SetOnComplete([&] { calls.push_back("only"); });
  // Begin without arguments plays the start and end values that the component already holds.
  move->Begin();
  move->Stop();
  EXPECT_EQ(calls, std::vector<std::string>{"only"});
}

TEST_F(STweenTest, LoopsPauseAndCurve) {
  GameObject* go = GameObject::Create("loop");
  auto* scale = Make<STweenScaleY>(go);
  scale->loopType = TweenLoopType::Yoyo;
  scale->loopCount = 0;  // without end
  scale->Begin(0.0f, 1.0f);
  EXPECT_EQ(scale->tweener.tweenCount, INT_MAX);
  // Forty frames of 0.25 s are 10 s. The passes end exactly on a frame, so no surplus time is
  // dropped and the count of ten holds.
  for (int i = 0; i < 40; ++i) Frame(0.25);  // ten passes
  EXPECT_TRUE(scale->IsPlaying());
  EXPECT_FLOAT_EQ(go->transform()->localScale().y, 0.0f);  // back at the start after an even pass

  Frame(0.25);
  scale->Pause();
  EXPECT_TRUE(scale->isPause());
  // The value is taken after Pause and compared again after ten frames, so any time that still
  // reached the tween would show.
  const float held = go->transform()->localScale().y;
  Frames(10);
  EXPECT_EQ(go->transform()->localScale().y, held);
  scale->Resume();
  Frame(0.25);
  EXPECT_NE(go->transform()->localScale().y, held);

  auto* curved = Make<STweenScaleX>(GameObject::Create("curve"));
  curved->useCurve = true;
  curved->animCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);  // runs backwards
  // The curve falls from 1 to 0, so after 0.25 s the factor is 0.75 and the scale 8 * 0.75 = 6.
  curved->Begin(0.0f, 8.0f);
  Frame(0.25);
  EXPECT_FLOAT_EQ(curved->transform()->localScale().x, 6.0f);
}

TEST_F(STweenTest, PositionsOnRectanglesAndPlainObjects) {
  GameObject* ui = UiObject();
  auto* rect = static_cast<RectTransform*>(ui->transform());
  rect->SetAnchoredPosition(Vector2(5, 6));
  auto* pos = Make<STweenPosition>(ui);
  // On a rectangle the anchored position is written, z included: a quarter of (100, 200, 4) is
  // (25, 50, 1).
  pos->Begin(Vector3(0, 0, 0), Vector3(100, 200, 4));
  Frame(0.25);
  EXPECT_EQ(rect->anchoredPosition3D(), Vector3(25, 50, 1));

  GameObject* plain = GameObject::Create("plain");
  auto* px = Make<STweenPositionX>(plain);
  plain->transform()->SetLocalPosition(Vector3(1, 2, 3));
  px->unscaledTime = false;  // follows the smoothed game time
  px->Begin(0.0f, 1.0f);
  Frame(0.25);
  // The smoothed frame time can differ from the 0.25 s of the frame, so x is compared with the
  // clock itself. From 0 to 1 over 1 s, x equals the time that has passed.
  EXPECT_NEAR(plain->transform()->localPosition().x, Time::smoothDeltaTime(), 1e-6f);
  EXPECT_EQ(plain->transform()->localPosition().y, 2.0f);

  // Z: a rectangle keeps its place; any other object moves along z.
  auto* z = Make<STweenPositionZ>(UiObject("z"));
  auto* zRect = static_cast<RectTransform*>(z->transform());
  zRect->SetAnchoredPosition3D(Vector3(7, 8, 9));
  z->Begin(0.0f, 50.0f);
  // Ninety frames are 1.5 s, so the whole tween and its completion pass without moving the
  // rectangle.
  Frames(90);
  EXPECT_EQ(zRect->anchoredPosition3D(), Vector3(7, 8, 9));
  auto* z2 = Make<STweenPositionZ>(GameObject::Create("z2"));
  z2->Begin(0.0f, 50.0f);
  Frame(0.25);
  EXPECT_FLOAT_EQ(z2->transform()->localPosition().z, 12.5f);
}

TEST_F(STweenTest, WithoutRestoreNothingIsWrittenAtPlayTime) {
  GameObject* go = GameObject::Create("p");
  go->transform()->SetLocalPosition(Vector3(9, 9, 9));
  auto* pos = Make<STweenPosition>(go);
  // With the flag off, the object stays at 9 until the first frame and then jumps to the tween's
  // path, at 4 * 0.25 = 1.
  pos->restoreBeforeStart = false;
  pos->Begin(Vector3(0, 0, 0), Vector3(4, 4, 4));
  EXPECT_EQ(go->transform()->localPosition(), Vector3(9, 9, 9));
  Frame(0.25);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 1, 1));

  pos->restoreBeforeStart = true;
  go->transform()->SetLocalPosition(Vector3(9, 9, 9));
  pos->Begin();
  EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(STweenTest, SizeNeedsARectangle) {
  GameObject* ui = UiObject();
  auto* rect = static_cast<RectTransform*>(ui->transform());
  rect->SetSizeDelta(Vector2(10, 20));
  auto* w = Make<STweenSizeX>(ui);
  w->Begin(0.0f, 100.0f);
  Frame(0.25);
  // The width is tweened to a quarter of 100 and the height keeps the 20 set before.
  EXPECT_EQ(rect->sizeDelta(), Vector2(25, 20));
  auto* both = Make<STweenSize>(UiObject("both"));
  both->Begin(Vector2(0, 0), Vector2(40, 80));
  Frame(0.25);
  EXPECT_EQ(static_cast<RectTransform*>(both->transform())->sizeDelta(), Vector2(10, 20));

  for (int i = 0; i < 3; ++i) {
    GameObject* plain = GameObject::Create("plain");
    STweenBase<float>* f = nullptr;
    if (i == 0) {
      Make<STweenSize>(plain)->Begin(Vector2(0, 0), Vector2(1, 1));
    } else {
      // Both branches of the conditional need a common type, so one of them is cast to the shared
      // base.
      f = i == 1 ? static_cast<STweenBase<float>*>(Make<STweenSizeX>(plain))
                 : Make<STweenSizeY>(plain);
      f->Begin(0.0f, 1.0f);
    }
    Frames(3);
    EXPECT_EQ(plain->transform()->localScale(), Vector3(1, 1, 1));
  }
  // The three components log the same text, and three frames each add no repeats, so the log holds
  // exactly three entries.
  EXPECT_EQ(log().Errors(),
            std::vector<std::string>(3, "STWeenSizeX must with RectTransform component"));
}

TEST_F(STweenTest, RotateScaleAndColor) {
  GameObject* go = GameObject::Create("r");
  auto* rotate = Make<STweenRotate>(go);
  rotate->Begin(Vector3(0, 0, 0), Vector3(0, 0, 90));
  Frame(0.25);
  Frame(0.25);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 45.0f, 1e-3f);

  auto* scale = Make<STweenScale>(GameObject::Create("s"));
  scale->start = Vector3(1, 1, 1);
  scale->end = Vector3(3, 3, 3);
  // Swap exchanges start and end, so Begin writes the former end value of 3.
  scale->Swap();
  scale->Begin();
  EXPECT_EQ(scale->transform()->localScale(), Vector3(3, 3, 3));

  GameObject* ui = UiObject("img");
  auto* image = ui->AddComponent<Image>();
  auto* tint = Make<STweenColor>(ui);
  // The tint changes the image's own colour, alpha included, while the alpha tween above leaves
  // the colour alone.
  tint->Begin(Color(0, 0, 0, 0), Color(1, 1, 1, 1));
  EXPECT_EQ(image->color(), Color(0, 0, 0, 0));
  Frame(0.25);
  EXPECT_EQ(image->color(), Color(0.25f, 0.25f, 0.25f, 0.25f));

  GameObject* world = GameObject::Create("sprite");
  auto* sprite = world->AddComponent<engine::SpriteRenderer>();
  auto* spriteTint = Make<STweenColor>(world);
  spriteTint->Begin(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  EXPECT_EQ(sprite->color(), Color(1, 0, 0, 1));
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(sprite->color(), Color(0.5f, 0, 0.5f, 1));
}

TEST_F(STweenTest, BeginWithGroupsAndPlayOnEnable) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* sa = Make<STweenScaleX>(a);
  auto* sb = Make<STweenScaleY>(b);
  sa->start = 0.5f;
  sb->start = 0.25f;
  sa->beginWith.push_back(sb);
  sb->beginWith.push_back(sa);  // a cycle begins each once
  // Begin passes from sa to sb, which points back to sa. A tween already begun in this round must
  // be passed over, or the calls would not end.
  sa->Begin();
  EXPECT_TRUE(sa->IsPlaying());
  EXPECT_TRUE(sb->IsPlaying());
  EXPECT_EQ(b->transform()->localScale().y, 0.25f);

  // Both are stopped first, so that IsPlaying further down can be true through the group alone.
  sa->Stop();
  sb->Stop();
  GameObject* g = GameObject::Create("group");
  auto* group = g->AddComponent<STweenGroup>();
  // The group also lists itself, so Restore and Begin must not follow that entry into themselves.
  group->stweens = {sa, sb, group};
  // The scale is moved away from the start value so that the effect of Restore can be seen.
  a->transform()->SetLocalScale(Vector3(9, 9, 9));
  group->Restore();
  EXPECT_EQ(a->transform()->localScale().x, 0.5f);
  group->Begin();
  EXPECT_TRUE(sa->IsPlaying() && sb->IsPlaying());

  // A fresh component does nothing until played; playOnStart plays it on every enable.
  GameObject* c = GameObject::Create("c");
  c->transform()->SetLocalScale(Vector3(7, 7, 7));
  auto* idle = Make<STweenScale>(c);
  Frames(5);
  EXPECT_EQ(c->transform()->localScale(), Vector3(7, 7, 7));
  EXPECT_FALSE(idle->IsPlaying());

  GameObject* d = GameObject::Create("d");
  STweenScaleX* auto_ = nullptr;
  {
    // playOnStart is looked at when the component is enabled, so it and the two end values have to
    // be set before that. The scope puts the enabling off until its closing brace.
    engine::ConstructionScope scope;
    auto_ = Make<STweenScaleX>(d);
    auto_->playOnStart = true;
    auto_->start = 0.0f;
    auto_->end = 1.0f;
  }
  EXPECT_TRUE(auto_->IsPlaying());
  EXPECT_EQ(d->transform()->localScale().x, 0.0f);
  // Four frames reach the end and the fifth closes the tween.
  for (int i = 0; i < 5; ++i) Frame(0.25);
  EXPECT_FALSE(auto_->IsPlaying());
  d->SetActive(false);
  // Switching the object off and on counts as a new enable, so the finished tween plays again from
  // its start.
  d->SetActive(true);
  EXPECT_TRUE(auto_->IsPlaying());
}

}  // namespace
