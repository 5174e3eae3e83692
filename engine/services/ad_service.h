#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ui_event.h"

namespace engine {

// The advertising service of our own that stands in for a phone's advertising SDK, with the
// same shape: initialise, load a rewarded video, interstitial or banner for an ad unit, show it,
// and hear about it through events (loaded, failed to load, opening, started, rewarded, closed,
// leaving the application). Every event is raised on the main thread from the frame loop.
//
// Where frames are drawn, a full-screen house advertisement shows with a countdown and a close
// button: closed after the countdown the reward is earned, before it not. Elsewhere (headless
// runs, tests) nothing is shown and the outcome and the length come from settings:
//   ad_outcome       reward (default) | skip (closed before the reward) | fail (fails to load)
//   ad_seconds       the advertisement's length and the view's countdown (default 5)
//   ad_load_seconds  how long loading takes (default 0.5)
//   ad_view          auto (default: a view where frames are drawn) | window | none
// Times are real (unscaled) frame time, which in headless runs is the game's fixed frame time.

struct AdRequest {
  bool tagForChildDirectedTreatment = false;
};

struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

enum class AdOutcome { Reward, Skip, FailToLoad };
enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

class AdService {
 public:
  // Starts the service; onComplete runs at the next frame. Calling it again completes again.
  static void Initialize(std::function<void()> onComplete);
  static bool IsInitialized();

  static AdOutcome Outcome();
  static float AdSeconds();
  static float LoadSeconds();
  static bool ShowsView();
  // Whether a full-screen advertisement is on screen now.
  static bool IsShowing();

  // Forgets the initialisation and every advertisement (tests, restarts).
  static void Reset();

 private:
  friend class FullScreenAd;
  static void EnsureHook();
};

// A full-screen advertisement: the rewarded video and the interstitial.
class FullScreenAd {
 public:
  UIEvent<> OnAdLoaded;
  UIEvent<std::string> OnAdFailedToLoad;
  UIEvent<> OnAdOpening;
  UIEvent<> OnAdStarted;
  UIEvent<AdReward> OnAdRewarded;
  UIEvent<> OnAdClosed;
  UIEvent<> OnAdLeavingApplication;

  bool IsLoaded() const { return state_ == State::Loaded; }
  bool IsShowing() const { return state_ == State::Showing; }
  // Shows the loaded advertisement; nothing when none is loaded.
  void Show();

  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

 protected:
  FullScreenAd(bool rewarded);
  // Starts loading for the ad unit; nothing while one is loading, loaded or showing.
  void StartLoad(const std::string& adUnitId);

 private:
  friend class AdService;
  enum class State { Idle, Loading, Loaded, Showing };
  void Tick(float dt);
  void Earn();
  void Close();

  const bool rewarded_;
  State state_ = State::Idle;
  std::string adUnitId_;
  float remaining_ = 0.0f;  // of loading, or of an advertisement played without a view
  bool earned_ = false;
  bool viewed_ = false;  // shown through the house advertisement view
  struct View;
  std::unique_ptr<View> view_;
};

// The rewarded video: one for the application, there once the service is initialised.
class RewardBasedVideoAd : public FullScreenAd {
 public:
  static RewardBasedVideoAd* Instance();
  void LoadAd(const AdRequest& request, const std::string& adUnitId);

 private:
  friend class AdService;
  RewardBasedVideoAd() : FullScreenAd(true) {}
};

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(false), unit_(std::move(adUnitId)) {}
  void LoadAd(const AdRequest& request);
  void Destroy();

 private:
  std::string unit_;
};

// A banner along an edge of the screen. Without a view it only keeps its state.
class BannerView {
 public:
  UIEvent<> OnAdLoaded;
  UIEvent<std::string> OnAdFailedToLoad;
  UIEvent<> OnAdOpening;
  UIEvent<> OnAdClosed;
  UIEvent<> OnAdLeavingApplication;

  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  // Loads the banner; it shows itself once loaded.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  bool IsVisible() const { return loaded_ && visible_ && !destroyed_; }
  void Show() { visible_ = true; }
  void Hide() { visible_ = false; }
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  const std::string& adUnitId() const { return unit_; }
  AdPosition position() const { return position_; }

 private:
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
};

}  // namespace engine
