/*
 * Drives the advertisement service through simulated frames and compares the events it raises with
 * an expected order. With the view set to none, settings decide the outcome and the length; with
 * the view set to window, a click on the close button decides whether the reward is given. The
 * service keeps its state across calls in static members, so the fixture resets it before and
 * after a test, and tests that loop over cases also reset it between rounds. A rewarded video must
 * be initialised, loaded and shown in that order, with frames run in between.
 */
#include "engine/services/ad_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/services/house_ad_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

namespace {

using engine::AdService;
using engine::RewardBasedVideoAd;

// The events a full-screen advertisement raised, in order.
struct Recorder {
  std::vector<std::string> events;
  // The listeners keep a pointer to this Recorder, so it must stay at the same address for as long
  // as the advertisement can raise events.
  void Attach(engine::FullScreenAd& ad) {
    ad.OnAdLoaded.AddListener([this] { events.push_back("loaded"); });
    ad.OnAdFailedToLoad.AddListener([this](const std::string&) { events.push_back("failed"); });
    ad.OnAdOpening.AddListener([this] { events.push_back("opening"); });
    ad.OnAdStarted.AddListener([this] { events.push_back("started"); });
    ad.OnAdRewarded.AddListener([this](const engine::AdReward&) { events.push_back("rewarded"); });
    ad.OnAdClosed.AddListener([this] { events.push_back("closed"); });
  }
};

class AdServiceTest : public velmora::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    AdService::Reset();
    engine::Settings::Override("ad_view", "none");
  }
  void TearDown() override {
    AdService::Reset();
    engine::Settings::ClearOverrides();
    UiTest::TearDown();
  }
  // Initialisation finishes on a later frame rather than inside the call, so the single frame is
  // what makes Instance() non-null here.
  RewardBasedVideoAd* Video() {
    AdService::Initialize(nullptr);
    Frames(1);
    return RewardBasedVideoAd::Instance();
  }
  // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a
  // product that lands just under a whole number does not lose one: 0.4 gives 24 frames and 0.2
  // gives 12.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

TEST_F(AdServiceTest, TheRewardedVideoExistsOnceTheServiceHasInitialised) {
  bool done = false;
  AdService::Initialize([&] { done = true; });
  EXPECT_FALSE(AdService::IsInitialized());
  EXPECT_EQ(RewardBasedVideoAd::Instance(), nullptr);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_NE(RewardBasedVideoAd::Instance(), nullptr);
}

TEST_F(AdServiceTest, WithoutAViewTheOutcomeAndTheLengthAreSettings) {
  struct Case {
    const char* outcome;
    std::vector<std::string> events;
    double closedAfter;  // seconds after Show
  };
  // A skipped video closes at half of the 4 seconds set below, and a failed one never opens, so
  // its length is 0.
  for (const Case& c : {Case{"reward", {"loaded", "opening", "started", "rewarded", "closed"}, 4.0},
                        Case{"skip", {"loaded", "opening", "started", "closed"}, 2.0},
                        Case{"fail", {"failed"}, 0.0}}) {
    SCOPED_TRACE(c.outcome);
    AdService::Reset();
    engine::Settings::Override("ad_outcome", c.outcome);
    engine::Settings::Override("ad_seconds", "4");
    RewardBasedVideoAd* video = Video();
    Recorder r;
    r.Attach(*video);
    video->LoadAd({}, "unit");
    // The two waits bracket the loading time: not loaded after 24 frames, finished one way or the
    // other after 36.
    Seconds(0.4);
    EXPECT_FALSE(video->IsLoaded());
    Seconds(0.2);
    video->Show();  // nothing when loading failed
    // The closing time is bracketed too. For a reward the video is still showing at 3.9 seconds
    // and gone at 4.1.
    Seconds(c.closedAfter - 0.1);
    EXPECT_EQ(AdService::IsShowing(), c.closedAfter > 0.0);
    Seconds(0.2);
    EXPECT_FALSE(AdService::IsShowing());
    EXPECT_EQ(r.events, c.events);
  }
}

TEST_F(AdServiceTest, ShowingNeedsALoadedVideoAndLoadingIsNotRepeated) {
  RewardBasedVideoAd* video = Video();
  Recorder r;
  r.Attach(*video);
  // Showing an unloaded video raises no event, not even a failure. The later LoadAd calls, one
  // while loading and one when already loaded, must not add a second "loaded".
  video->Show();
  video->LoadAd({}, "unit");
  video->LoadAd({}, "unit");
  Seconds(0.6);
  video->LoadAd({}, "unit");
  Seconds(0.6);
  EXPECT_EQ(r.events, std::vector<std::string>{"loaded"});
}

TEST_F(AdServiceTest, InterstitialsAndBannersLoadAndShowWithoutAReward) {
  engine::InterstitialAd interstitial("unit-i");
  Recorder r;
  r.Attach(interstitial);
  interstitial.LoadAd({});
  Seconds(0.6);
  interstitial.Show();
  Seconds(5.2);
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(r.events, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));

  engine::BannerView banner("unit-b", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  banner.LoadAd({});
  // No frame has run since LoadAd, so a banner has to become visible within the call, unlike the
  // full-screen kinds.
  EXPECT_TRUE(banner.IsVisible());
  banner.Destroy();
  EXPECT_FALSE(banner.IsVisible());
  engine::Settings::Override("ad_outcome", "fail");
  engine::BannerView failing("unit-b", engine::AdSize::SmartBanner, engine::AdPosition::Top);
  failing.LoadAd({});
  EXPECT_FALSE(failing.IsLoaded());
}

// The house advertisement: a countdown, and the close button decides whether the reward was
// earned.
class HouseAdTest : public AdServiceTest {
 protected:
  void SetUp() override {
    AdServiceTest::SetUp();
    // Set after the base set-up, which writes "none" to the same key.
    engine::Settings::Override("ad_view", "window");
    engine::Settings::Override("ad_seconds", "3");
  }
  // Looks the window up by name on each call, so a closed window gives null instead of a stale
  // pointer.
  engine::HouseAdView* View() {
    auto* go = engine::GameObject::Find("HouseAdvertisement");
    return go ? go->GetComponent<engine::HouseAdView>() : nullptr;
  }
  // The window must be open, because View() is dereferenced without a check. The extra frame lets
  // the simulated click be handled.
  void ClickClose() {
    engine::Transform* close = View()->transform()->Find("Close");
    ASSERT_NE(close, nullptr);
    engine::Input::SimulateClick(
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, close->position()));
    Frames(1);
  }
};

TEST_F(HouseAdTest, ClosedBeforeTheCountdownEndsNoRewardAfterItTheReward) {
  for (bool waitFull : {false, true}) {
    SCOPED_TRACE(waitFull);
    RewardBasedVideoAd* video = Video();
    Recorder r;
    r.Attach(*video);
    video->LoadAd({}, "unit");
    Seconds(0.6);
    video->Show();
    Frames(1);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->countdown->text(), "3");
    // About 1.2 of the 3 seconds have gone, leaving 1.8, which the countdown rounds up to "2".
    // Waiting 2 more seconds passes the end.
    Seconds(1.2);
    EXPECT_EQ(View()->countdown->text(), "2");
    if (waitFull) Seconds(2.0);
    ClickClose();
    Frames(1);
    EXPECT_EQ(View(), nullptr);
    std::vector<std::string> want = {"loaded", "opening", "started"};
    if (waitFull) want.push_back("rewarded");
    want.push_back("closed");
    EXPECT_EQ(r.events, want);
    AdService::Reset();
  }
}

}  // namespace
