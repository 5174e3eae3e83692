#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/app/game_object_singleton.h"

namespace engine {
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
}  // namespace engine

// The game's side of the advertising service: it keeps a rewarded video loaded in the
// background, plays it on request with the music paused, and tells the caller afterwards
// whether the reward was earned. Interstitials and banners are offered too; no screen uses them.
class AdMediationManager : public GameObjectSingleton<AdMediationManager> {
 public:
  using RewardCallback = std::function<void(bool)>;
  // The caller hears of a closed video this long after it closed (game time).
  static constexpr float REWARD_CALLBACK_DELAY = 0.1f;

  // The ad units, settings of the advertiser account (ad_rewarded_unit, ad_interstitial_unit,
  // ad_banner_unit), read when the manager wakes.
  std::string adRewarVideodId_ANDROID;
  std::string adInterstitialId_ANDROID;
  std::string adBannerdId_ANDROID;
  // Never read: the units above serve every platform.
  std::string adRewarVideodId_IOS = "rewarded_id_ios";
  std::string adInterstitialId_IOS = "interstitial_id_ios";
  std::string adBannerdId_IOS = "banner_id_ios";

  engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // once the service is initialised
  std::unique_ptr<engine::InterstitialAd> interstitial;
  std::unique_ptr<engine::BannerView> bannerView;
  RewardCallback OnRewardShowComplete;
  bool isRewarded = false;

  AdMediationManager();
  ~AdMediationManager() override;

  const std::string& AdRewarVideodId() const { return adRewarVideodId_ANDROID; }
  const std::string& AdInterstitialId() const { return adInterstitialId_ANDROID; }
  const std::string& AdBannerdId() const { return adBannerdId_ANDROID; }

  // Keeps the callback (replacing an earlier one) and shows a rewarded video. With none
  // loaded, one is requested and the callback is not called: the player tries again.
  void PlayReward(RewardCallback onCallback);
  void ShowRewardAd();
  bool IsRwdAdLoaded() const;
  bool CheckRewardBasedVideo();
  void RequestRewardBasedVideo();

  void PlayInterstitial() { ShowInterstitialAd(); }
  void ShowInterstitialAd();
  bool IsInterstitialAdLoaded() const;
  bool CheckInterstitial();
  void RequestInterstitial();

  void PlayBanner() { ShowBanner(); }
  void ShowBanner();
  // The field keeps the destroyed banner.
  void DestroyBanner();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnInitialized();
  void Subscribe();
  void Unsubscribe();
  void HandleRewardedClosed();

  struct Subscriptions;
  std::unique_ptr<Subscriptions> subs_;
  int lifecycle_ = 0;
};
