/*
 * Drives popups through simulated frames and checks how long showing and hiding take, which popup
 * the back key closes, the shared popup count, camera depths and the single loading cover. SetUp
 * registers factories under resource paths, so asking for a popup by path builds a small object
 * tree in code. A test then calls Show or Hide and steps frames until the animation has run out.
 * The instance references and popupCount are static, so popups built within one test see each
 * other.
 */
#include "game/screens/ue_popup.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/loading_pop.h"
#include "game/screens/ue_popup_background.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::GameObject;

constexpr const char* kPath = "Test/Popup";

// A self-contained popup of class T: its own canvas, a dark background and a body.
template <class T>
GameObject* BuildPopup() {
  GameObject* go = GameObject::Create("Popup");
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>();
  auto* pop = go->AddComponent<T>();
  GameObject* dark = GameObject::Create("Dark", go->transform());
  dark->AddComponent<engine::RectTransform>();
  dark->AddComponent<engine::CanvasGroup>();
  // The dark child carries the CanvasGroup, and DarkAlpha reads its opacity through the component
  // stored here. The link is set by hand, because the child is created after the popup component.
  pop->darkBackground = dark->AddComponent<UEPopupBackground>();
  GameObject* body = GameObject::Create("Body", go->transform());
  pop->popBody = body->AddComponent<engine::RectTransform>();
  return go;
}

class UEPopupTest : public velmora::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The time scale is global and one test sets it to 0, so normal speed is put back before a
    // test begins.
    engine::Time::SetTimeScale(1.0f);
    // With a factory behind the path, GetInstantiateComponent can build a popup without asset
    // files. LoadingPop needs an entry of its own under PATH, because ShowPopup takes no path.
    engine::Resources::Register(kPath, {"Popup", &BuildPopup<UEPopup>});
    engine::Resources::Register(LoadingPop::PATH, {"LoadingPop", &BuildPopup<LoadingPop>});
  }
  void TearDown() override {
    engine::Resources::ClearRegistry();
    UiTest::TearDown();
  }

  static UEPopup* Make() { return UEPopup::GetInstantiateComponent<UEPopup>(kPath); }
  static float DarkAlpha(UEPopup* p) { return p->darkBackground->canvasGroup->alpha(); }

  // Frames until the condition holds, counted; -1 when it never did within a second.
  template <class F>
  int FramesUntil(F done) {
    // A frame is stepped before the condition is read, so the smallest result is 1 even if the
    // condition already held. At 60 frames a second, a fade of 0.1 s gives 6.
    for (int n = 1; n <= 60; ++n) {
      Frames(1);
      if (done()) return n;
    }
    return -1;
  }
};

TEST_F(UEPopupTest, ShowTakesTheWholeDurationHideHalfOfItAndTheBackgroundHalfEither) {
  UEPopup* pop = Make();
  ASSERT_EQ(UEPopup::instance.get(), pop);
  engine::Time::SetTimeScale(0.0f);  // all of it runs on real time
  pop->Show(0.2f, true);
  EXPECT_TRUE(pop->Showing());
  EXPECT_EQ(pop->popBody->localScale(), engine::Vector3::zero());
  int background = FramesUntil([&] { return DarkAlpha(pop) >= 0.8f; });
  // The second wait starts where the first one stopped, so the counts add up: 6 frames for the
  // background and about 7 more for the body make 13.
  int shown = background + FramesUntil([&] { return pop->CompleteShow(); });
  EXPECT_EQ(background, 6);   // 0.1 s
  EXPECT_NEAR(shown, 13, 1);  // 0.2 s, reported at the frame after the end
  EXPECT_EQ(pop->popBody->localScale(), engine::Vector3::one());
  EXPECT_TRUE(UEPopup::HasPopup());

  bool closed = false;
  pop->SetOnCompleteHide([&] { closed = true; });
  // A Ref turns false once its object is destroyed, so it can still be tested after the popup is
  // gone, when the raw pop pointer may no longer be used.
  engine::Ref<GameObject> object = pop->gameObject();
  pop->Hide(0.2f, true);
  pop->Hide(0.2f, true);                                   // a double click on close is harmless
  EXPECT_NEAR(FramesUntil([&] { return closed; }), 7, 1);  // 0.1 s
  EXPECT_FALSE(UEPopup::HasPopup());
  Frames(1);
  EXPECT_FALSE(object);
}

TEST_F(UEPopupTest, BackKeyClosesOnlyTheNewestFinishedDialogThatAllowsIt) {
  UEPopup* older = Make();
  older->Show(0.2f, true);
  UEPopup* newer = Make();
  newer->Show(0.2f, true);
  // During the show animation the key does nothing.
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  // A simulated key press is handled when a frame runs, so one frame follows each press.
  Frames(1);
  EXPECT_TRUE(newer->Showing());
  // Fifteen frames are 0.25 s, enough for the 0.2 s show and the frame that reports its end.
  Frames(15);
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
  // One press closes one popup: the older one has finished showing too, yet it stays.
  EXPECT_FALSE(newer->Showing());
  EXPECT_TRUE(older->Showing());
  // A dialog that must be answered ignores the key and its background.
  older->canBackgroundClose = false;
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
  older->OnClickDarkBackground();
  EXPECT_TRUE(older->Showing());
  older->canBackgroundClose = true;
  older->OnClickDarkBackground();
  EXPECT_FALSE(older->Showing());
}

TEST_F(UEPopupTest, HideAllAndResetTakeEveryPopup) {
  UEPopup* a = Make();
  UEPopup* b = Make();
  a->Show(0.2f, true);
  b->Show(0.2f, true);
  Frames(15);
  UEPopup::HideAll();
  EXPECT_FALSE(a->Showing());
  EXPECT_FALSE(b->Showing());
  // Showing turns false in the HideAll call itself, while the count is checked after ten more
  // frames have let both popups close.
  Frames(10);
  EXPECT_FALSE(UEPopup::HasPopup());

  Make()->Show(0.2f, false);
  Make()->Show(0.2f, false);
  EXPECT_EQ(UEPopup::popupCount, 2);
  // Unlike HideAll, the reset gets no frames to fade in: the count has to be 0 when the call
  // returns.
  UEPopup::HideAllForReset();
  EXPECT_EQ(UEPopup::popupCount, 0);
}

TEST_F(UEPopupTest, AMissingTemplateBuildsNothing) {
  // The reference is cleared first, so the null check below tells whether the failed build has set
  // it.
  UEPopup::instance = nullptr;
  EXPECT_EQ(UEPopup::GetInstantiateComponent<UEPopup>("Prefabs/Nothing"), nullptr);
  EXPECT_EQ(UEPopup::instance.get(), nullptr);
  engine::Resources::ClearRegistry();
  LoadingPop::ShowPopup();
  EXPECT_FALSE(LoadingPop::instance);
}

TEST_F(UEPopupTest, CameraDepthsStartFromTheGivenOne) {
  UEPopup* pop = Make();
  EXPECT_FLOAT_EQ(pop->GetCameraDepthMax(), -100.0f);
  GameObject* cams = GameObject::Create("Cameras");
  pop->cameras = {cams->AddComponent<engine::Camera>(), cams->AddComponent<engine::Camera>()};
  pop->SetCameraDepth(10.0f);
  // The second camera lies one above the given depth, 10 + 1 = 11, which is then also the maximum.
  EXPECT_FLOAT_EQ(pop->cameras[1]->depth(), 11.0f);
  EXPECT_FLOAT_EQ(pop->GetCameraDepthMax(), 11.0f);
}

TEST_F(UEPopupTest, OneLoadingCoverAtATimeAndANewOneDuringTheOldOnesFade) {
  LoadingPop::ShowPopup();
  LoadingPop* first = LoadingPop::instance.get();
  ASSERT_NE(first, nullptr);
  LoadingPop::ShowPopup();
  EXPECT_EQ(LoadingPop::instance.get(), first);
  Frames(15);
  // HidePopup drops the static reference at once, although the cover lives on until its fade ends.
  // The next ShowPopup therefore builds a new cover and does not revive the fading one.
  LoadingPop::HidePopup();
  EXPECT_FALSE(LoadingPop::instance);
  LoadingPop::ShowPopup();
  LoadingPop* second = LoadingPop::instance.get();
  EXPECT_NE(second, first);
  EXPECT_EQ(UEPopup::popupCount, 2);  // the old one is still fading
  // Taken while the first cover still exists, so that its destruction can be seen after the next
  // eight frames.
  engine::Ref<LoadingPop> old = first;
  Frames(8);
  EXPECT_FALSE(old);
  EXPECT_EQ(UEPopup::popupCount, 1);
  // Fade only: the body keeps its scale.
  EXPECT_EQ(second->popBody->localScale(), engine::Vector3::one());
}

}  // namespace
