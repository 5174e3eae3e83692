#include "game/online/services/ad_mediation_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/services/ad_service.h"
#include "game/app/coroutine_helper.h"
#include "tests/support/fixtures.h"

namespace {

// The manager over the advertising service without a view: the outcome is a setting and a
// video lasts ad_seconds (2 s here); loading takes 0.5 s.
class AdMediationManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::AdService::Reset();
    engine::Settings::Override("ad_view", "none");
    engine::Settings::Override("ad_seconds", "2");
    engine::Audio::UseNullBackend();
    engine::Audio::AddSound("bgm",
                            engine::AudioClip::FromFloat(std::vector<float>(4410, 0.0f), 44100));
    engine::Audio::PlayMusic("bgm");
    engine::GameObject* root = engine::GameObject::Create("Managers");
    root->AddComponent<CoroutineHelper>();
    ads = root->AddComponent<AdMediationManager>();
    Seconds(0.6);  // initialised and the first video loaded
  }
  void TearDown() override {
    engine::AdService::Reset();
    engine::Settings::ClearOverrides();
    WorldTest::TearDown();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  AdMediationManager* ads = nullptr;
};

TEST_F(AdMediationManagerTest, ReadsItsUnitsAndLoadsTheFirstVideoAtStart) {
  EXPECT_EQ(ads->AdRewarVideodId(), "house-rewarded-video");
  ASSERT_NE(ads->rewardBasedVideo, nullptr);
  EXPECT_TRUE(ads->IsRwdAdLoaded());
}

TEST_F(AdMediationManagerTest, TheCallerHearsTheOutcomeOnceATenthOfASecondAfterTheClose) {
  struct Case {
    const char* outcome;
    bool rewarded;
  };
  for (const Case& c : {Case{"reward", true}, Case{"skip", false}}) {
    SCOPED_TRACE(c.outcome);
    engine::Settings::Override("ad_outcome", c.outcome);
    std::vector<bool> heard;
    bool pausedWhilePlaying = false;
    bool musicOnWhenHeard = false;
    ads->PlayReward([&](bool ok) {
      heard.push_back(ok);
      musicOnWhenHeard = !engine::Audio::IsMusicPaused();
    });
    Frames(1);
    pausedWhilePlaying = engine::Audio::IsMusicPaused();
    EXPECT_TRUE(pausedWhilePlaying);
    // Closed after the whole video (reward) or half of it (skip), heard 0.1 s later.
    double closesAt = c.rewarded ? 2.0 : 1.0;
    Seconds(closesAt + 0.05);
    EXPECT_TRUE(heard.empty());
    Seconds(0.1);
    EXPECT_EQ(heard, std::vector<bool>{c.rewarded});
    EXPECT_TRUE(musicOnWhenHeard);
    Seconds(1.0);
    EXPECT_EQ(heard.size(), 1u);
    // The next video was asked for and is there.
    EXPECT_TRUE(ads->IsRwdAdLoaded());
  }
}

TEST_F(AdMediationManagerTest, ASecondRequestBeforeTheCloseReplacesTheFirstCallback) {
  int first = 0, second = 0;
  ads->PlayReward([&](bool) { ++first; });
  Frames(5);
  ads->PlayReward([&](bool) { ++second; });  // the video is already showing: only kept
  Seconds(3.0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// With loads failing, the video shown ends without a reward and the next one never arrives.
TEST_F(AdMediationManagerTest, WithoutALoadedVideoTheCallerHearsNothingAndALoadIsRequested) {
  engine::Settings::Override("ad_outcome", "fail");
  std::vector<bool> heard;
  ads->PlayReward([&](bool ok) { heard.push_back(ok); });
  Seconds(3.0);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(ads->IsRwdAdLoaded());
  ads->PlayReward([&](bool ok) { heard.push_back(ok); });
  Seconds(3.0);
  EXPECT_EQ(heard.size(), 1u);
  // Loads work again: the next attempt asks for one, the one after plays.
  engine::Settings::Override("ad_outcome", "reward");
  EXPECT_FALSE(ads->CheckRewardBasedVideo());
  Seconds(0.6);
  EXPECT_TRUE(ads->CheckRewardBasedVideo());
  ads->PlayReward([&](bool ok) { heard.push_back(ok); });
  Seconds(2.5);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(AdMediationManagerTest, ComingBackToTheForegroundLoadsAMissingVideo) {
  engine::Settings::Override("ad_outcome", "fail");
  ads->PlayReward([](bool) {});
  Seconds(3.0);
  ASSERT_FALSE(ads->IsRwdAdLoaded());
  engine::Settings::Override("ad_outcome", "reward");
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  Seconds(0.6);
  EXPECT_TRUE(ads->IsRwdAdLoaded());
}

}  // namespace
