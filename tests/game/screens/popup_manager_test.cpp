/*
 * Shows, hides and queues bare test popups through PopupManager's static calls, then checks which
 * are open, in what order, and which objects still exist. The manager keeps three lists: the open
 * stack, the live instances including hidden ones, and the queue of layers waiting their turn. A
 * hidden popup leaves the stack at once but stays live, so a later showing can reuse it. Closing
 * takes effect in two steps, since the object goes inactive and the queue moves on only after the
 * fade, which is why the tests step frames between a hide and the checks that follow.
 */
#include "game/screens/popup_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/popup_base.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::GameObject;

// Counts the popups built, which is how the tests tell a reused instance from a new one.
int gBuilds = 0;
// The builder takes no arguments, so the animation comes from this global. It is read when a popup
// is built, so a test must set it before the first showing; changing it later leaves existing
// popups as they are.
eAnimType gAnim = eAnimType::Fade;

// A bare managed popup: a full-screen root with an opacity group and a content panel.
GameObject* BuildTestPopup() {
  ++gBuilds;
  GameObject* go = GameObject::Create("TestPopup");
  auto* rt = go->AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta make the root fill its parent.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  auto* popup = go->AddComponent<PopupBase>();
  popup->animType = gAnim;
  GameObject* content = GameObject::Create("Content", go->transform());
  popup->rtContent = content->AddComponent<engine::RectTransform>();
  // The height of 400 sets the distance that the slide test expects.
  popup->rtContent->SetSizeDelta({800, 400});
  return go;
}

class PopupManagerTest : public velmora::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Time::SetTimeScale(1.0f);
    gBuilds = 0;
    gAnim = eAnimType::Fade;
    GameObject* go = GameObject::Create("PopupCanvas");
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>();
    manager = go->AddComponent<PopupManager>();
    manager->trAnchor =
        GameObject::Create("Anchor", go->transform())->AddComponent<engine::RectTransform>();
    // The three types share one builder. TimeReward is left out on purpose, so that it can serve
    // as the type without a template.
    for (ePopupType t : {ePopupType::Legion, ePopupType::Shop, ePopupType::Reward})
      manager->RegisterTemplate(t, {"TestPopup", &BuildTestPopup});
  }
  void TearDown() override {
    // The events are static and outlive the test, while the listeners capture its local variables
    // by reference. Left in place, they would write to dead variables when a later test raised the
    // event.
    PopupManager::ShowPopupHelpEvent.RemoveAllListeners();
    PopupManager::HidePopupEvent.RemoveAllListeners();
    PopupManager::HidePopupHelpEvent.RemoveAllListeners();
    PopupManager::CompleteLayer.RemoveAllListeners();
    engine::Time::SetTimeScale(1.0f);
    UiTest::TearDown();
  }

  // The types on the stack from bottom to top, so the last one is the popup in front.
  std::vector<ePopupType> Stack() const {
    std::vector<ePopupType> out;
    for (const PopupData& d : manager->listStackPopup) out.push_back(d.Type);
    return out;
  }
  // Finds the first live instance of a type, whether it is visible or hidden, and gives null if
  // there is none. With two instances of one type only the first is found.
  PopupBase* Live(ePopupType type) const {
    for (const PopupData& d : manager->listActivePopup)
      if (d.Type == type) return d.Popup.get();
    return nullptr;
  }
  // Fade-outs last 0.3 s of real time; this is comfortably past one.
  void PastFade() { Frames(22); }

  PopupManager* manager = nullptr;
};

TEST_F(PopupManagerTest, StackFollowsTheLastShowingAndKeepsOneEntryPerType) {
  PopupManager::Show(ePopupType::Shop);
  PopupManager::Show(ePopupType::Legion);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop, ePopupType::Legion}));
  // Showing a type that is already open moves its entry to the top. Showing it once more while it
  // is on top changes nothing, and the two builds show that no second instance was made.
  PopupManager::Show(ePopupType::Shop);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Legion, ePopupType::Shop}));
  PopupManager::Show(ePopupType::Shop);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Legion, ePopupType::Shop}));
  EXPECT_EQ(gBuilds, 2);
  EXPECT_EQ(manager->listActivePopup.size(), 2u);
  EXPECT_EQ(PopupManager::TopPopup(), Live(ePopupType::Shop));
}

TEST_F(PopupManagerTest, AClosedPopupFadesOnRealTimeAndIsReusedForTheNextShowing) {
  // Fast play must not shorten the fade, and a paused game must not freeze it.
  for (float scale : {1.0f, 1.6f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    PopupManager::Show(ePopupType::Shop);
    // 20 frames are 0.33 s, just past the fade-in, so the popup is fully opaque whatever the time
    // scale.
    Frames(20);
    PopupBase* shop = Live(ePopupType::Shop);
    ASSERT_NE(shop, nullptr);
    EXPECT_FLOAT_EQ(shop->canvasGroup->alpha(), 1.0f);
    PopupManager::Hide(ePopupType::Shop);
    // The stack entry goes with the Hide call itself, while the object stays active until its fade
    // has finished.
    EXPECT_TRUE(Stack().empty());
    Frames(15);  // 0.25 s
    EXPECT_TRUE(shop->gameObject()->activeSelf());
    EXPECT_GT(shop->canvasGroup->alpha(), 0.0f);
    PastFade();
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(Live(ePopupType::Shop), shop);
  }
  // Three rounds of showing and hiding took a single build.
  EXPECT_EQ(gBuilds, 1);
}

TEST_F(PopupManagerTest, BubbleMotionFollowsGameTimeWhileItsFadeFollowsRealTime) {
  gAnim = eAnimType::Bubble;
  engine::Time::SetTimeScale(1.6f);
  PopupManager::Show(ePopupType::Shop);
  PopupBase* shop = Live(ePopupType::Shop);
  EXPECT_FLOAT_EQ(shop->rtContent->localScale().x, 0.0f);
  Frames(13);  // 0.217 s real = 0.347 s of game time: the swell is over, the fade is not
  EXPECT_FLOAT_EQ(shop->rtContent->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(shop->rtContent->localScale().y, 1.0f);
  EXPECT_LT(shop->canvasGroup->alpha(), 1.0f);
  // 21 frames in all are 0.35 s of real time, which is past the fade as well.
  Frames(8);
  EXPECT_FLOAT_EQ(shop->canvasGroup->alpha(), 1.0f);
}

TEST_F(PopupManagerTest, SlideStartsBelowItsOwnHeightAndEndsInPlace) {
  gAnim = eAnimType::Slide;
  PopupManager::Show(ePopupType::Legion);
  PopupBase* legion = Live(ePopupType::Legion);
  // The panel is 400 high, so it starts at -400, completely below its place. Hiding it sends it
  // back to the same position before the object goes inactive.
  EXPECT_FLOAT_EQ(legion->rtContent->anchoredPosition().y, -400.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(legion->rtContent->anchoredPosition().y, 0.0f);
  PopupManager::Hide(ePopupType::Legion);
  PastFade();
  EXPECT_FLOAT_EQ(legion->rtContent->anchoredPosition().y, -400.0f);
  EXPECT_FALSE(legion->gameObject()->activeSelf());
}

TEST_F(PopupManagerTest, QueuedLayersShowOneAfterAnotherAsEachCloses) {
  int completes = 0;
  PopupManager::CompleteLayer.AddListener([&] { ++completes; });
  PopupManager::Show(ePopupType::Shop);
  PopupManager::AddLayer(ePopupType::Legion);
  PopupManager::AddLayer(ePopupType::Reward);
  EXPECT_EQ(PopupManager::LayerCount(), 2);
  // AddLayer builds the popup straight away but keeps it inactive and off the stack until its turn
  // comes.
  EXPECT_FALSE(Live(ePopupType::Legion)->gameObject()->activeSelf());
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));

  // The shop was shown directly and was never queued, yet its closing still starts the queue.
  PopupManager::Hide(ePopupType::Shop);
  PastFade();
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Legion}));
  EXPECT_TRUE(PopupManager::HasLayer(ePopupType::Reward));
  PopupManager::Hide(ePopupType::Legion);
  PastFade();
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Reward}));
  // Showing the last layer is not enough to complete the queue. The event is raised once, after
  // that layer has been closed and has faded.
  EXPECT_EQ(completes, 0);
  PopupManager::Hide(ePopupType::Reward);
  PastFade();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(completes, 1);
}

TEST_F(PopupManagerTest, AddFirstLayerShowsAtOnceOnlyWhenNothingIsQueued) {
  // The second argument asks for the popup to go first in the queue. With an empty queue it is
  // shown at once and no layer is recorded.
  PopupManager::Show(ePopupType::Shop, true);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));
  EXPECT_EQ(PopupManager::LayerCount(), 0);

  // InsertLayer records only the type. The queue is then no longer empty, so Legion goes in ahead
  // of Reward, and is built but kept hidden.
  PopupManager::InsertLayer(ePopupType::Reward);
  PopupManager::Show(ePopupType::Legion, true);
  EXPECT_EQ(manager->listPopupLayer, (std::vector{ePopupType::Legion, ePopupType::Reward}));
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));
  ASSERT_NE(Live(ePopupType::Legion), nullptr);
  EXPECT_FALSE(Live(ePopupType::Legion)->gameObject()->activeSelf());
  // InsertLayer made nothing.
  EXPECT_EQ(Live(ePopupType::Reward), nullptr);
}

TEST_F(PopupManagerTest, ANoneAnimatedPopupHidesAtOnceAndLeavesTheQueueAlone) {
  gAnim = eAnimType::None;
  PopupManager::Show(ePopupType::Shop);
  PopupManager::AddLayer(ePopupType::Legion);
  // Without an animation the object goes inactive inside the Hide call. No fade ends, so nothing
  // moves the queue on: Legion is still waiting after the pause.
  PopupManager::Hide(ePopupType::Shop);
  EXPECT_FALSE(Live(ePopupType::Shop)->gameObject()->activeSelf());
  PastFade();
  EXPECT_EQ(PopupManager::LayerCount(), 1);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PopupManagerTest, InitLayerHidesEveryQueuedTypeAndEmptiesTheQueue) {
  std::vector<ePopupType> hidden;
  PopupManager::HidePopupHelpEvent.AddListener([&](ePopupType t) { hidden.push_back(t); });
  PopupManager::AddLayer(ePopupType::Legion);
  PopupManager::AddLayer(ePopupType::Reward);
  // One help event is raised for each queued type, in the order of the queue.
  PopupManager::InitLayer();
  EXPECT_EQ(PopupManager::LayerCount(), 0);
  EXPECT_EQ(hidden, (std::vector{ePopupType::Legion, ePopupType::Reward}));
}

TEST_F(PopupManagerTest, NothingHappensForNoneUnknownTypesAndStrangers) {
  int shows = 0, hides = 0;
  PopupManager::ShowPopupHelpEvent.AddListener([&](ePopupType) { ++shows; });
  PopupManager::HidePopupEvent.AddListener([&](ePopupType) { ++hides; });
  PopupManager::Show(ePopupType::None);
  PopupManager::Hide(ePopupType::None);
  EXPECT_EQ(shows, 0);
  // No template: nothing made, the lists unchanged (the request itself is still announced).
  PopupManager::Show(ePopupType::TimeReward);
  EXPECT_TRUE(manager->listActivePopup.empty());
  EXPECT_TRUE(Stack().empty());
  // Hiding what is not live raises nothing.
  PopupManager::Hide(ePopupType::Shop);
  EXPECT_EQ(hides, 0);
  // A popup the manager does not know is not destroyed.
  GameObject* stranger = BuildTestPopup();
  PopupManager::DestroyPopup(stranger->GetComponent<PopupBase>());
  Frames(1);
  EXPECT_TRUE(stranger->IsAlive());
  EXPECT_EQ(PopupManager::GetPopup<PopupBase>(), nullptr);
}

TEST_F(PopupManagerTest, DeactivatingAPopupTakesOnlyItsOwnEntryOffTheStack) {
  PopupManager::Show(ePopupType::Shop);
  PopupManager::Show(ePopupType::Legion);
  // Switching the object off without calling Hide must also clear its stack entry.
  Live(ePopupType::Legion)->gameObject()->SetActive(false);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));
  // A second, hidden instance of an open type leaves the open one on the stack.
  PopupManager::AddLayer(ePopupType::Shop);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));
  // The open shop, the inactive Legion and the queued second shop. As the first shop is in use,
  // the queue got an instance of its own.
  EXPECT_EQ(manager->listActivePopup.size(), 3u);
}

TEST_F(PopupManagerTest, TheBackKeyClosesTheTopPopupOnly) {
  PopupManager::Show(ePopupType::Shop);
  PopupManager::Show(ePopupType::Legion);
  Frames(20);
  // The key press is only noticed when the manager runs, so each press is followed by a frame. One
  // press closes one popup, and the shop underneath needs a second.
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_EQ(Stack(), (std::vector{ePopupType::Shop}));
  PastFade();
  EXPECT_FALSE(Live(ePopupType::Legion)->gameObject()->activeSelf());
  EXPECT_TRUE(Live(ePopupType::Shop)->gameObject()->activeSelf());
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(Stack().empty());
  // Nothing open: the key does nothing.
  engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
  Frames(1);
}

}  // namespace
