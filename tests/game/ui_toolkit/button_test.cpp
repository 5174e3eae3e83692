#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/app/run.h"
#include "game/ui_toolkit/ue_button.h"
#include "game/ui_toolkit/ue_continuative_button.h"
#include "game/ui_toolkit/ue_switch_button.h"
#include "game/ui_toolkit/ue_tab_button.h"
#include "tests/game/ui_toolkit/ui_test_support.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class ButtonTest : public UiTest {
 protected:
  template <class B>
  B* MakeButton(const char* name, Vector2 position = {}) {
    engine::RectTransform* rect = MakePanel(name, {200, 100}, position);
    auto* button = rect->gameObject()->AddComponent<B>();
    if constexpr (std::is_base_of_v<engine::Selectable, B>)
      button->SetTargetGraphic(rect->gameObject()->GetComponent<engine::Image>());
    return button;
  }
  UEButton* MakeUEButton(UEReactionType type) {
    UEButton* b = MakeButton<UEButton>("Button");
    b->SetReactionType(type);
    b->onClick().AddListener([this] { ++clicks; });
    Frames(1);  // Start remembers the resting scale
    return b;
  }
  static Vector2 Scale2(const UEButton* b) {
    Vector3 s = b->transform()->localScale();
    return {s.x, s.y};
  }
  // The scale after each of `frames` frames.
  std::vector<Vector2> Record(const UEButton* b, int frames) {
    std::vector<Vector2> out;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      out.push_back(Scale2(b));
    }
    return out;
  }
  // Values where a series turns (and its last value): the ends of the wobble's swings.
  static std::vector<float> TurningPoints(const std::vector<float>& v) {
    std::vector<float> out;
    int dir = 0;
    for (size_t i = 1; i < v.size(); ++i) {
      int d = v[i] > v[i - 1] ? 1 : (v[i] < v[i - 1] ? -1 : 0);
      if (d == 0) continue;
      if (dir != 0 && d != dir) out.push_back(v[i - 1]);
      dir = d;
    }
    if (!v.empty()) out.push_back(v.back());
    return out;
  }

  int clicks = 0;
};

// The press squashes the button to (1.25, 0.9) in 0.15 s; the release wobbles it through the
// ends of the five jelly steps, shown in whole hundredths, and leaves it at rest after 0.8 s.
TEST_F(ButtonTest, JellyScaleSequence) {
  UEButton* b = MakeUEButton(UEReactionType::Jelly);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Press(at);  // the first frame of the press tween
  std::vector<Vector2> held = Record(b, 12);
  EXPECT_EQ(held[7], (Vector2{1.25f, 0.9f}));  // 9 frames of 1/60 s = 0.15 s
  EXPECT_NE(held[6], held[7]);
  EXPECT_EQ(held.back(), (Vector2{1.25f, 0.9f}));
  EXPECT_TRUE(b->isButtonPressed());

  Release(at);
  std::vector<Vector2> wobble = Record(b, 60);
  std::vector<float> xs, ys;
  for (Vector2 s : wobble) {
    xs.push_back(s.x);
    ys.push_back(s.y);
  }
  EXPECT_EQ(TurningPoints(xs), (std::vector<float>{0.92f, 1.11f, 0.94f, 1.04f, 1.0f}));
  EXPECT_EQ(TurningPoints(ys), (std::vector<float>{1.12f, 0.89f, 1.0f, 0.98f, 1.0f}));
  // The third step starts y from the press depth 0.904, not from 0.888 where the second ended:
  // its first frame shows 0.91 (from 0.888 it would show 0.90).
  for (size_t i = 1; i < ys.size(); ++i)
    if (ys[i - 1] == 0.89f && ys[i] > 0.89f) {
      EXPECT_EQ(ys[i], 0.91f);
      break;
    }
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isButtonPressed());
}

// The wobble runs on real time: the same frames at any game speed, 0.8 s from the release.
TEST_F(ButtonTest, JellyTakesPointEightSecondsAtAnyGameSpeed) {
  std::vector<std::vector<Vector2>> runs;
  for (float timeScale : {1.0f, 1.6f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    UEButton* b = MakeUEButton(UEReactionType::Jelly);
    engine::Time::SetTimeScale(timeScale);
    Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
    Press(at);
    Frames(12);
    Release(at);  // the release frame is the wobble's first frame
    // wobble[i] is shown i + 1 frames after the release frame. The last step ends 48 frames
    // (0.8 s) after it; its last-but-one frame already rounds to (1, 1).
    std::vector<Vector2> wobble = Record(b, 70);
    EXPECT_NE(wobble[45], (Vector2{1.0f, 1.0f}));
    for (size_t i = 46; i < wobble.size(); ++i) {
      ASSERT_EQ(wobble[i], (Vector2{1.0f, 1.0f})) << "frame " << i;
    }
    runs.push_back(wobble);
    engine::DestroyImmediate(b->gameObject());
    engine::Time::SetTimeScale(1.0f);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

// A press during the wobble starts its squash over the wobble, and the wobble's next steps in turn
// take over from the squash: the wobble runs to its end and leaves the button at rest, even while
// the new press is held. Its release wobbles again and fires its own click.
TEST_F(ButtonTest, PressDuringTheWobbleIsOverwrittenByItsNextSteps) {
  UEButton* b = MakeUEButton(UEReactionType::Jelly);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Press(at);
  Frames(12);
  Release(at);
  Frames(3);  // within the wobble's first step
  Press(at);
  EXPECT_EQ(Scale2(b), (Vector2{1.03f, 0.99f})) << "the squash's first frame, from rest";
  std::vector<Vector2> held = Record(b, 50);
  std::vector<float> xs;
  for (Vector2 s : held) xs.push_back(s.x);
  std::vector<float> turns = TurningPoints(xs);
  ASSERT_GE(turns.size(), 4u);
  EXPECT_EQ(std::vector<float>(turns.end() - 4, turns.end()),
            (std::vector<float>{1.11f, 0.94f, 1.04f, 1.0f}));
  EXPECT_EQ(held.back(), (Vector2{1.0f, 1.0f}));
  EXPECT_TRUE(b->isButtonPressed());
  Release(at);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Scale2(b), (Vector2{1.19f, 0.94f})) << "the first frame of a new wobble";
}

TEST_F(ButtonTest, SlidingOffCancelsTheClickAndSpringsBack) {
  for (UEReactionType type : {UEReactionType::Jelly, UEReactionType::Punch}) {
    SCOPED_TRACE(static_cast<int>(type));
    clicks = 0;
    UEButton* b = MakeUEButton(type);
    Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
    Press(at);
    Frames(10);
    MoveTo(Outside());
    EXPECT_TRUE(b->isClickCancelled());
    std::vector<Vector2> back = Record(b, 14);
    // 0.2 s back to the resting scale: 12 frames counting the exit frame.
    EXPECT_NE(back[9], (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(back[10], (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(back.back(), (Vector2{1.0f, 1.0f}));
    // Coming back over the button and releasing there still fires nothing.
    MoveTo(at);
    Release(at);
    Frames(5);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Scale2(b), (Vector2{1.0f, 1.0f}));
    // The next press is a fresh one.
    Press(at);
    Release(at);
    EXPECT_EQ(clicks, 1);
    engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(ButtonTest, PunchSwellsAndSpringsBack) {
  UEButton* b = MakeUEButton(UEReactionType::Punch);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Press(at);
  Frames(10);
  EXPECT_EQ(Scale2(b), (Vector2{1.1f, 1.1f}));
  Release(at);
  EXPECT_EQ(clicks, 1);
  std::vector<Vector2> back = Record(b, 12);
  EXPECT_NE(back[9], (Vector2{1.0f, 1.0f}));
  EXPECT_EQ(back[10], (Vector2{1.0f, 1.0f}));  // 0.2 s counting the release frame
}

TEST_F(ButtonTest, OnePressFiresOneClick) {
  UEButton* b = MakeUEButton(UEReactionType::Jelly);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Click(at);
  EXPECT_EQ(clicks, 1);
  b->ForceClick();  // the click of this press has fired already
  EXPECT_EQ(clicks, 1);
  Click(at);
  EXPECT_EQ(clicks, 2);
}

// What a click handler schedules counts its frames from the click's own frame: the next update
// is the next frame's, and a run every frame calls once per frame from the click on.
TEST_F(ButtonTest, RunsMadeByAClickWaitWholeFrames) {
  UEButton* b = MakeUEButton(UEReactionType::None);
  int clickFrame = -1;
  std::vector<int> nextUpdate, everyFrame;
  b->onClick().AddListener([&] {
    clickFrame = engine::Time::frameCount();
    auto since = [&] { return engine::Time::frameCount() - clickFrame; };
    Run::NextUpdate([&, since] { nextUpdate.push_back(since()); });
    Run::Every(0.0f, 0.0f, 3, [&, since] { everyFrame.push_back(since()); });
  });
  Click(ScreenPoint(b->transform()->GetComponent<engine::RectTransform>()));
  Frames(4);
  EXPECT_EQ(nextUpdate, (std::vector<int>{1}));
  EXPECT_EQ(everyFrame, (std::vector<int>{0, 1, 2}));
}

TEST_F(ButtonTest, WithoutReactionItIsThePlainButton) {
  UEButton* b = MakeUEButton(UEReactionType::None);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Press(at);
  Frames(10);
  EXPECT_EQ(Scale2(b), (Vector2{1.0f, 1.0f}));
  EXPECT_FALSE(b->isButtonPressed());
  Release(at);
  EXPECT_EQ(clicks, 1);
  MoveTo(Outside());
  Frames(30);
  EXPECT_EQ(Scale2(b), (Vector2{1.0f, 1.0f}));
}

TEST_F(ButtonTest, SwitchedOffButtonsStaySilent) {
  UEButton* b = MakeUEButton(UEReactionType::Jelly);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  b->SetInteractable(false);
  Click(at);
  EXPECT_EQ(clicks, 0);
  b->SetInteractable(true);
  auto* group = b->gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetInteractable(false);
  Click(at);
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  Click(at);
  EXPECT_EQ(clicks, 1);

  // A held repeat button is as silent while it may not be used, and goes on once it may.
  auto* repeat = MakeButton<UEContinuativeButton>("Repeat", {0.0f, 300.0f});
  int repeats = 0;
  repeat->onClick().AddListener([&] { ++repeats; });
  repeat->SetInteractable(false);
  Vector2 held = ScreenPoint(repeat->transform()->GetComponent<engine::RectTransform>());
  Press(held);
  Frames(20);
  EXPECT_EQ(repeats, 0);
  repeat->SetInteractable(true);
  auto* repeatGroup = repeat->gameObject()->AddComponent<engine::CanvasGroup>();
  repeatGroup->SetInteractable(false);
  Frames(20);
  EXPECT_EQ(repeats, 0);
  repeatGroup->SetInteractable(true);
  Frames(20);
  EXPECT_GT(repeats, 0);
}

TEST_F(ButtonTest, DisablingStopsTheReactionAndRestoresTheScale) {
  UEButton* b = MakeUEButton(UEReactionType::Jelly);
  Vector2 at = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  Press(at);
  Frames(3);
  Release(at);
  Frames(10);
  ASSERT_NE(Scale2(b), (Vector2{1.0f, 1.0f}));
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Scale2(b), (Vector2{1.0f, 1.0f}));
  b->gameObject()->SetActive(true);
  std::vector<Vector2> after = Record(b, 60);
  for (Vector2 s : after) EXPECT_EQ(s, (Vector2{1.0f, 1.0f}));
}

TEST_F(ButtonTest, ContinuousButtonFiresFasterWhileHeld) {
  auto* b = MakeButton<UEContinuativeButton>("Repeat");
  std::vector<int> at;
  int frame = 0;
  b->onClick().AddListener([&] { at.push_back(frame); });
  Vector2 p = ScreenPoint(b->transform()->GetComponent<engine::RectTransform>());
  engine::Input::SimulatePointerMove(p);
  engine::Input::SimulatePointerDown(p);
  for (frame = 1; frame <= 60; ++frame) Frames(1);
  std::vector<int> expected = {1, 12, 21, 28, 33};
  for (int f = 36; f <= 60; f += 2) expected.push_back(f);
  EXPECT_EQ(at, expected);

  // Releasing fires nothing more; a new press starts again at the slowest pace.
  at.clear();
  Release(p);
  Frames(20);
  EXPECT_TRUE(at.empty());
  Press(p);
  Frames(11);
  EXPECT_EQ(at.size(), 2u);

  // Sliding off stops the repeats.
  at.clear();
  MoveTo(Outside());
  Frames(30);
  EXPECT_TRUE(at.empty());
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonTest, TabReportsItsIndexAndLeavesTheChoiceToItsOwner) {
  std::vector<UETabButton*> tabs;
  std::vector<int> reported;
  for (int i = 0; i < 3; ++i) {
    auto* tab = MakeButton<UETabButton>("Tab", {-300.0f + 300.0f * i, 0.0f});
    tab->SetIndex(i);
    tab->enabledObj = MakeRect("On", {10, 10}, {}, tab->transform())->gameObject();
    tab->disabledObj = MakeRect("Off", {10, 10}, {}, tab->transform())->gameObject();
    tab->onTab.AddListener([&](int index) { reported.push_back(index); });
    tabs.push_back(tab);
  }
  tabs[0]->SetSelected(true);
  Frames(1);  // Start shows each tab's state
  EXPECT_TRUE(tabs[0]->enabledObj->activeSelf());
  EXPECT_FALSE(tabs[0]->disabledObj->activeSelf());
  EXPECT_FALSE(tabs[2]->enabledObj->activeSelf());
  EXPECT_TRUE(tabs[2]->disabledObj->activeSelf());

  Click(ScreenPoint(tabs[2]->transform()->GetComponent<engine::RectTransform>()));
  EXPECT_EQ(reported, (std::vector<int>{2}));
  EXPECT_FALSE(tabs[2]->IsSelected());  // the owner decides
  for (UETabButton* t : tabs) t->SetSelected(t->Index() == reported.back());
  EXPECT_TRUE(tabs[2]->enabledObj->activeSelf());
  EXPECT_TRUE(tabs[0]->disabledObj->activeSelf());

  // A tab without its objects is fine.
  auto* bare = MakeButton<UETabButton>("Bare", {0.0f, 300.0f});
  bare->SetSelected(true);
  EXPECT_TRUE(bare->IsSelected());
}

TEST_F(ButtonTest, SwitchFlipsAndReportsTheNewState) {
  auto* sw = MakeButton<UESwitchButton>("Switch");
  sw->enabledObj = MakeRect("On", {10, 10}, {}, sw->transform())->gameObject();
  sw->disabledObj = MakeRect("Off", {10, 10}, {}, sw->transform())->gameObject();
  std::vector<bool> reported;
  sw->onSwitch.AddListener([&](bool on) {
    reported.push_back(on);
    // The event comes before the objects follow.
    EXPECT_NE(sw->enabledObj->activeSelf(), on);
  });
  Frames(1);
  EXPECT_FALSE(sw->enabledObj->activeSelf());
  EXPECT_TRUE(sw->disabledObj->activeSelf());

  Vector2 at = ScreenPoint(sw->transform()->GetComponent<engine::RectTransform>());
  Click(at);
  Click(at);
  Click(at);
  EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(sw->IsOn());
  EXPECT_TRUE(sw->enabledObj->activeSelf());
  EXPECT_FALSE(sw->disabledObj->activeSelf());

  sw->SetOnOff(false);  // set from code: no event
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_FALSE(sw->enabledObj->activeSelf());
  EXPECT_TRUE(sw->disabledObj->activeSelf());
}

}  // namespace
