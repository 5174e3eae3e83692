/*
 * Loads and shows a rewarded video, an interstitial and a bottom banner through the engine's ad
 * service. Start initialises the service, and its answer binds the service's shared video, adds
 * the listeners and requests the first load. Showing a video or an interstitial that is not loaded
 * requests one instead. After a rewarded video closes, a delayed step passes isRewarded to the
 * stored callback and requests the next video. Delayed work holds an engine::Ref and checks it,
 * while the video's listeners may capture this and so must be removed in OnDestroy.
 */
#include "game/online/services/ad_mediation_manager.h"

#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/services/ad_service.h"
#include "game/app/run.h"

struct AdMediationManager::Subscriptions {
  int opening = 0;
  int rewarded = 0;
  int closed = 0;
  int interstitialClosed = 0;
};

AdMediationManager::AdMediationManager() : subs_(std::make_unique<Subscriptions>()) {}

// Defined after Subscriptions is complete, because unique_ptr needs the full type to delete it.
AdMediationManager::~AdMediationManager() = default;

void AdMediationManager::Awake() {
  GameObjectSingleton::Awake();
  // The unit ids have to be in place before the first load, which Start sets off through
  // OnInitialized.
  adRewarVideodId_ANDROID = engine::Settings::Get("ad_rewarded_unit", "house-rewarded-video");
  adInterstitialId_ANDROID = engine::Settings::Get("ad_interstitial_unit", "house-interstitial");
  adBannerdId_ANDROID = engine::Settings::Get("ad_banner_unit", "house-banner");
}

void AdMediationManager::Start() {
  // The answer may come after this object is destroyed, so the lambdas test a Ref instead of
  // capturing this.
  engine::Ref<AdMediationManager> self = this;
  engine::AdService::Initialize([self] {
    if (self) self->OnInitialized();
  });
  // A full-screen video sends the application to the background; back in front, the next one
  // is loaded.
  lifecycle_ =
      engine::Application::AddLifecycleListener([self](engine::Application::LifecycleEvent e) {
        if (e != engine::Application::LifecycleEvent::Resume || !self) return;
        if (self->rewardBasedVideo && !self->rewardBasedVideo->IsLoaded())
          self->RequestRewardBasedVideo();
      });
}

void AdMediationManager::OnDestroy() {
  Unsubscribe();
  // Zero means that no listener was added, as when the object goes before Start has run.
  if (lifecycle_) engine::Application::RemoveLifecycleListener(lifecycle_);
  lifecycle_ = 0;
  GameObjectSingleton::OnDestroy();
}

void AdMediationManager::OnInitialized() {
  if (rewardBasedVideo) return;  // initialised again: the handlers are in place
  rewardBasedVideo = engine::RewardBasedVideoAd::Instance();
  if (!rewardBasedVideo) return;
  // The listeners go on before the first load is requested, so they are in place for whatever that
  // video raises.
  Subscribe();
  RequestRewardBasedVideo();
}

void AdMediationManager::Subscribe() {
  engine::RewardBasedVideoAd* v = rewardBasedVideo;
  subs_->opening = v->OnAdOpening.AddListener([] { engine::Audio::PauseMusic(); });
  // Only notes that the reward was earned; the caller is told after the close. A video closed
  // without this event therefore reports false.
  subs_->rewarded =
      v->OnAdRewarded.AddListener([this](const engine::AdReward&) { isRewarded = true; });
  subs_->closed = v->OnAdClosed.AddListener([this] { HandleRewardedClosed(); });
}

void AdMediationManager::Unsubscribe() {
  // The video belongs to the service; it may be gone already after a service reset.
  if (rewardBasedVideo && rewardBasedVideo == engine::RewardBasedVideoAd::Instance()) {
    rewardBasedVideo->OnAdOpening.RemoveListener(subs_->opening);
    rewardBasedVideo->OnAdRewarded.RemoveListener(subs_->rewarded);
    rewardBasedVideo->OnAdClosed.RemoveListener(subs_->closed);
  }
  // Cleared even if the service has since replaced the video, so later load and show calls stop at
  // their null checks.
  rewardBasedVideo = nullptr;
}

void AdMediationManager::HandleRewardedClosed() {
  engine::Audio::ResumeMusic();
  engine::Ref<AdMediationManager> self = this;
  // isRewarded is read when the delay ends and not at the close, so a reward event that arrives
  // between the two still counts.
  Run::After(REWARD_CALLBACK_DELAY, [self] {
    if (!self) return;
    if (self->OnRewardShowComplete) {
      // Calls a copy, because the callback may call PlayReward again, and that would overwrite the
      // stored function while it is running.
      RewardCallback callback = self->OnRewardShowComplete;
      callback(self->isRewarded);
    }
    // The service never sends the game to the background, so the next video is asked for
    // here as well as on coming back to the foreground.
    self->RequestRewardBasedVideo();
  });
}

// --- rewarded video

void AdMediationManager::PlayReward(RewardCallback onCallback) {
  OnRewardShowComplete = std::move(onCallback);
  ShowRewardAd();
}

void AdMediationManager::ShowRewardAd() {
  if (IsRwdAdLoaded()) {
    // Cleared before each show, so the reward of an earlier video is not reported for this one.
    isRewarded = false;
    rewardBasedVideo->Show();
    return;
  }
  // Nothing is shown and the callback is not called here; the load only prepares for a later
  // attempt.
  RequestRewardBasedVideo();
}

bool AdMediationManager::IsRwdAdLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

bool AdMediationManager::CheckRewardBasedVideo() {
  if (IsRwdAdLoaded()) return true;
  // A false answer also requests a load, so a later check can succeed.
  RequestRewardBasedVideo();
  return false;
}

void AdMediationManager::RequestRewardBasedVideo() {
  // Does nothing before the service has given a video or while one is loaded, so callers need no
  // check of their own.
  if (!rewardBasedVideo || rewardBasedVideo->IsLoaded()) return;
  engine::AdRequest request;
  request.tagForChildDirectedTreatment = false;
  rewardBasedVideo->LoadAd(request, AdRewarVideodId());
}

// --- interstitial

void AdMediationManager::ShowInterstitialAd() {
  if (IsInterstitialAdLoaded()) {
    interstitial->Show();
    return;
  }
  RequestInterstitial();
}

bool AdMediationManager::IsInterstitialAdLoaded() const {
  return interstitial && interstitial->IsLoaded();
}

bool AdMediationManager::CheckInterstitial() {
  if (IsInterstitialAdLoaded()) return true;
  RequestInterstitial();
  return false;
}

void AdMediationManager::RequestInterstitial() {
  // Replaces the current interstitial whether or not it is loaded; ShowInterstitialAd and
  // CheckInterstitial come here only when none is ready.
  if (interstitial) interstitial->Destroy();
  interstitial = std::make_unique<engine::InterstitialAd>(AdInterstitialId());
  // When one closes, the next is requested at once (after the event has finished with it).
  engine::Ref<AdMediationManager> self = this;
  interstitial->OnAdClosed.AddListener([self] {
    // Requesting replaces the ad that is raising this event, so doing it at once would destroy the
    // ad and its listeners in the middle of the call.
    Run::NextFrame([self] {
      if (self) self->RequestInterstitial();
    });
  });
  interstitial->LoadAd(engine::AdRequest{});
}

// --- banner

void AdMediationManager::ShowBanner() {
  // The old banner is taken down before the new one is built, so repeated calls do not stack
  // banners.
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<engine::BannerView>(AdBannerdId(), engine::AdSize::SmartBanner,
                                                    engine::AdPosition::Bottom);
  bannerView->LoadAd(engine::AdRequest{});
}

void AdMediationManager::DestroyBanner() {
  // The view object stays in bannerView until the next ShowBanner replaces it.
  if (bannerView) bannerView->Destroy();
}
