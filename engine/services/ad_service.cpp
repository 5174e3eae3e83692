/*
 * Simulates advertisements on a timer. One hook, run after each frame's updates, first completes
 * queued initialisations and then ticks every registered full-screen advertisement through idle,
 * loading, loaded and showing. A showing one ends either by its view's callbacks or, without a
 * view, by a countdown. Listeners may destroy advertisements from inside an event, so the code
 * checks the registry again before touching one afterwards. Banners stay outside this loop and
 * answer within the load call.
 */
#include "engine/services/ad_service.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/render_backend.h"
#include "engine/services/house_ad_view.h"

namespace engine {

struct FullScreenAd::View {
  Ref<HouseAdView> view;
};

namespace {

// State shared by the whole service, reached through S() so that it exists from the first use on.
struct ServiceState {
  bool initialized = false;
  int hook = 0;
  std::vector<FullScreenAd*> ads;  // every live full-screen advertisement, in creation order
  std::vector<std::function<void()>> pendingInit;
  // Declared after `ads`, so at exit it is destroyed first, while the list its destructor edits
  // still exists.
  std::unique_ptr<RewardBasedVideoAd> rewarded;
};

ServiceState& S() {
  static ServiceState s;
  return s;
}

float SecondsSetting(std::string_view key, float fallback) {
  std::string text = Settings::Get(key, "");
  if (text.empty()) return fallback;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // The negated comparison refuses NaN along with negative numbers; infinity falls to the 3600
  // limit.
  if (end == text.c_str() || !(v >= 0.0f) || v > 3600.0f) {
    Log::Warning("setting {}: '{}' is not a number of seconds; using {}", key, text, fallback);
    return fallback;
  }
  return v;
}

// Compares addresses without following the pointer, so it may be asked about an advertisement that
// has already been deleted.
bool Registered(const FullScreenAd* ad) {
  const auto& ads = S().ads;
  return std::find(ads.begin(), ads.end(), ad) != ads.end();
}

}  // namespace

// --- the service

// Advertisements advance after the frame's updates, as the platform's tweens do.
void AdService::EnsureHook() {
  ServiceState& s = S();
  // The stored hook doubles as the "already added" mark, so repeated calls do not make
  // advertisements tick twice in a frame.
  if (s.hook != 0) return;
  s.hook = Application::AddHook(FramePhase::PostUpdate, [] {
    ServiceState& st = S();
    if (!st.pendingInit.empty()) {
      // The flag and the rewarded video are set up before the callbacks run, so a callback can
      // already use Instance().
      st.initialized = true;
      if (!st.rewarded) st.rewarded.reset(new RewardBasedVideoAd());
      // Taken out of the queue first: a callback that calls Initialize again adds to the emptied
      // queue and is answered next frame, without disturbing this loop.
      auto callbacks = std::move(st.pendingInit);
      st.pendingInit.clear();
      for (auto& c : callbacks)
        if (c) c();
    }
    float dt = Time::unscaledDeltaTime();
    // A copy, because listeners may create or destroy advertisements during the loop. Destroyed
    // ones fail the Registered test; new ones get their first tick next frame.
    std::vector<FullScreenAd*> ads = st.ads;
    for (FullScreenAd* ad : ads)
      if (Registered(ad)) ad->Tick(dt);
  });
}

void AdService::Initialize(std::function<void()> onComplete) {
  EnsureHook();
  // Something is queued even without a callback, since a non-empty queue is what makes the hook
  // mark the service initialised.
  S().pendingInit.push_back(onComplete ? std::move(onComplete) : [] {});
}

bool AdService::IsInitialized() {
  return S().initialized;
}

AdOutcome AdService::Outcome() {
  std::string v = Settings::Get("ad_outcome", "reward");
  if (v == "reward") return AdOutcome::Reward;
  if (v == "skip") return AdOutcome::Skip;
  if (v == "fail") return AdOutcome::FailToLoad;
  Log::Warning("setting ad_outcome: '{}' is none of reward, skip, fail; using reward", v);
  return AdOutcome::Reward;
}

float AdService::AdSeconds() {
  return SecondsSetting("ad_seconds", 5.0f);
}
float AdService::LoadSeconds() {
  return SecondsSetting("ad_load_seconds", 0.5f);
}

bool AdService::ShowsView() {
  std::string v = Settings::Get("ad_view", "auto");
  if (v == "window") return true;
  if (v == "none") return false;
  // Reached for "auto" and for any unrecognised value.
  return Graphics::backend().drawsPixels();
}

bool AdService::IsShowing() {
  const auto& ads = S().ads;
  return std::any_of(ads.begin(), ads.end(), [](const FullScreenAd* a) { return a->IsShowing(); });
}

// The hook stays in place for a later Initialize. Releasing the rewarded video also unregisters
// it, through its destructor.
void AdService::Reset() {
  ServiceState& s = S();
  s.initialized = false;
  s.pendingInit.clear();
  s.rewarded.reset();
}

// --- full-screen advertisements

FullScreenAd::FullScreenAd(bool rewarded) : rewarded_(rewarded) {
  AdService::EnsureHook();
  S().ads.push_back(this);
}

FullScreenAd::~FullScreenAd() {
  std::erase(S().ads, this);
  if (view_ && view_->view) {
    // Both callbacks capture this object, so they are cut before the view is told to go.
    view_->view->onEarned = nullptr;
    view_->view->onClose = nullptr;
    Destroy(view_->view->gameObject());
  }
}

void FullScreenAd::StartLoad(const std::string& adUnitId) {
  if (state_ != State::Idle) return;
  adUnitId_ = adUnitId;
  state_ = State::Loading;
  remaining_ = AdService::LoadSeconds();
}

// Needs a finished load. The view decision is stored in `viewed_`, so Tick keeps to it even if the
// setting changes while the advertisement is showing.
void FullScreenAd::Show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  earned_ = false;
  viewed_ = AdService::ShowsView();
  if (viewed_) {
    HouseAdView* v = HouseAdView::Create(AdService::AdSeconds(), rewarded_);
    v->onEarned = [this] { Earn(); };
    v->onClose = [this] { Close(); };
    view_ = std::make_unique<View>(View{v});
  } else {
    // A skipped advertisement closes halfway: with a length of 5 seconds it runs for 2.5 and earns
    // nothing.
    remaining_ = AdService::Outcome() == AdOutcome::Skip ? AdService::AdSeconds() * 0.5f
                                                         : AdService::AdSeconds();
  }
  OnAdOpening.Invoke();
  // A listener of the opening event may have destroyed or closed this advertisement; the registry
  // is asked first because it does not read the object.
  if (Registered(this) && state_ == State::Showing) OnAdStarted.Invoke();
}

// Pays at most once per showing. An interstitial is marked earned too but raises no event.
void FullScreenAd::Earn() {
  if (earned_ || state_ != State::Showing) return;
  earned_ = true;
  if (rewarded_) OnAdRewarded.Invoke(AdReward{});
}

void FullScreenAd::Close() {
  if (state_ != State::Showing) return;
  // Idle is set and the view dropped before the event, so a listener can start the next load
  // straight away.
  state_ = State::Idle;
  if (view_) {
    if (view_->view) Destroy(view_->view->gameObject());
    view_.reset();
  }
  OnAdClosed.Invoke();
}

void FullScreenAd::Tick(float dt) {
  switch (state_) {
    case State::Loading:
      remaining_ -= dt;
      // With 0.5 seconds to load and frames of 0.2, the third tick takes the rest below zero and
      // ends the load.
      if (remaining_ > 0.0f) return;
      // The outcome is read when loading ends, not when it starts.
      if (AdService::Outcome() == AdOutcome::FailToLoad) {
        state_ = State::Idle;
        OnAdFailedToLoad.Invoke("No fill");
      } else {
        state_ = State::Loaded;
        OnAdLoaded.Invoke();
      }
      return;
    case State::Showing:
      if (viewed_) {
        // A view removed from under us (a world reset) counts as closed.
        if (!view_ || !view_->view) Close();
        return;
      }
      remaining_ -= dt;
      if (remaining_ > 0.0f) return;
      if (AdService::Outcome() == AdOutcome::Reward) Earn();
      // The reward listener may have destroyed this advertisement, so Close is called only if it
      // is still registered.
      if (Registered(this)) Close();
      return;
    default:
      return;
  }
}

RewardBasedVideoAd* RewardBasedVideoAd::Instance() {
  // Null until the first initialisation completes, and again after Reset.
  return S().rewarded.get();
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  StartLoad(adUnitId);
}

void InterstitialAd::LoadAd(const AdRequest&) {
  StartLoad(unit_);
}

void InterstitialAd::Destroy() {
  // Leaves the advertisement unusable; the object itself belongs to its owner.
  std::erase(S().ads, static_cast<FullScreenAd*>(this));
}

// --- banners

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unit_(std::move(adUnitId)), size_(size), position_(position) {}

// The result is raised inside this call, so listeners have to be attached beforehand.
void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  if (AdService::Outcome() == AdOutcome::FailToLoad) {
    OnAdFailedToLoad.Invoke("No fill");
    return;
  }
  loaded_ = true;
  OnAdLoaded.Invoke();
}

void BannerView::Destroy() {
  destroyed_ = true;
}

}  // namespace engine
