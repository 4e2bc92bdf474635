#include "game/services/ad_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/services/attribution.h"
#include "game/core/game_pause.h"
#include "game/core/save_data.h"
#include "game/services/analytic_events.h"

using Kelvane::Core::GamePause;
using Kelvane::Core::SaveData;

AdManager::FrontState& AdManager::State() { return engine::Application::Current().State<FrontState>(); }

engine::IAdMediation* AdManager::Ads() { return engine::Application::Current().Service<engine::IAdMediation>(); }

double AdManager::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(MAX_RETRY_EXPONENT, attempt)); }

bool AdManager::IsShowingFakeInterstitial() { return State().isFakeInt; }

void AdManager::InitializeAds() {
  engine::IAdMediation* ads = Ads();
  if (!ads) return;
  if (!_isSubscribed) Subscribe(*ads);
  LoadInterstitial();
  LoadRewardedAd();
  CreateBanner(*ads);
  // Creating it again hid the banner a level may have shown already.
  if (State().isBannerWanted) ads->ShowBanner(BANNER_ID);
}

void AdManager::Subscribe(engine::IAdMediation& ads) {
  _isSubscribed = true;
  ads.OnInterstitialLoaded.Add(this, &AdManager::OnInterstitialLoaded);
  ads.OnInterstitialLoadFailed.Add(this, &AdManager::OnInterstitialLoadFailed);
  ads.OnInterstitialDisplayed.Add(this, &AdManager::OnInterstitialDisplayed);
  ads.OnInterstitialDisplayFailed.Add(this, &AdManager::OnInterstitialDisplayFailed);
  ads.OnInterstitialHidden.Add(this, &AdManager::OnInterstitialHidden);
  ads.OnInterstitialRevenuePaid.Add(this, &AdManager::OnInterstitialRevenuePaid);
  ads.OnRewardedAdLoaded.Add(this, &AdManager::OnRewardedAdLoaded);
  ads.OnRewardedAdLoadFailed.Add(this, &AdManager::OnRewardedAdLoadFailed);
  ads.OnRewardedAdDisplayed.Add(this, &AdManager::OnRewardedAdDisplayed);
  ads.OnRewardedAdDisplayFailed.Add(this, &AdManager::OnRewardedAdDisplayFailed);
  ads.OnRewardedAdHidden.Add(this, &AdManager::OnRewardedAdHidden);
  ads.OnRewardedAdReceivedReward.Add(this, &AdManager::OnRewardedAdReceivedReward);
  ads.OnRewardedAdRevenuePaid.Add(this, &AdManager::OnRewardedAdRevenuePaid);
  ads.OnBannerRevenuePaid.Add(this, &AdManager::OnBannerRevenuePaid);
}

void AdManager::Unsubscribe(engine::IAdMediation& ads) {
  _isSubscribed = false;
  ads.OnInterstitialLoaded.Remove(this, &AdManager::OnInterstitialLoaded);
  ads.OnInterstitialLoadFailed.Remove(this, &AdManager::OnInterstitialLoadFailed);
  ads.OnInterstitialDisplayed.Remove(this, &AdManager::OnInterstitialDisplayed);
  ads.OnInterstitialDisplayFailed.Remove(this, &AdManager::OnInterstitialDisplayFailed);
  ads.OnInterstitialHidden.Remove(this, &AdManager::OnInterstitialHidden);
  ads.OnInterstitialRevenuePaid.Remove(this, &AdManager::OnInterstitialRevenuePaid);
  ads.OnRewardedAdLoaded.Remove(this, &AdManager::OnRewardedAdLoaded);
  ads.OnRewardedAdLoadFailed.Remove(this, &AdManager::OnRewardedAdLoadFailed);
  ads.OnRewardedAdDisplayed.Remove(this, &AdManager::OnRewardedAdDisplayed);
  ads.OnRewardedAdDisplayFailed.Remove(this, &AdManager::OnRewardedAdDisplayFailed);
  ads.OnRewardedAdHidden.Remove(this, &AdManager::OnRewardedAdHidden);
  ads.OnRewardedAdReceivedReward.Remove(this, &AdManager::OnRewardedAdReceivedReward);
  ads.OnRewardedAdRevenuePaid.Remove(this, &AdManager::OnRewardedAdRevenuePaid);
  ads.OnBannerRevenuePaid.Remove(this, &AdManager::OnBannerRevenuePaid);
}

void AdManager::Disabled() {
  if (!_isSubscribed) return;
  if (engine::IAdMediation* ads = Ads()) Unsubscribe(*ads);
  _isSubscribed = false;
}

void AdManager::LoadInterstitial() {
  if (engine::IAdMediation* ads = Ads()) ads->LoadInterstitial(INTERSTITIAL_ID);
}

void AdManager::LoadRewardedAd() {
  if (engine::IAdMediation* ads = Ads()) ads->LoadRewardedAd(REWARD_ID);
}

engine::Routine AdManager::LoadInterstitialAfter(double seconds) {
  co_await engine::Seconds{seconds};
  LoadInterstitial();
}

engine::Routine AdManager::LoadRewardedAdAfter(double seconds) {
  co_await engine::Seconds{seconds};
  LoadRewardedAd();
}

// --- static front -----------------------------------------------------------------------------

void AdManager::TryShowRewardedAd(const std::string& rewardPlacement, std::function<void()> rewardAction) {
  FrontState& state = State();
  state.currentRewardPlacement = rewardPlacement;
  state.currentRewardAction = std::move(rewardAction);
  state.isRewardPending = true;
  engine::IAdMediation* ads = Ads();
  if (ads && ads->IsRewardedAdReady(REWARD_ID)) {
    ads->ShowRewardedAd(REWARD_ID, rewardPlacement);
    return;
  }
  TryShowInterstitial(true);
}

void AdManager::TryShowInterstitial(bool isFake) {
  engine::IAdMediation* ads = Ads();
  if (!ads || !ads->IsInterstitialReady(INTERSTITIAL_ID)) return;
  State().isFakeInt = isFake;
  ads->ShowInterstitial(INTERSTITIAL_ID, INTERSTITIAL_PLACEMENT);
}

void AdManager::CreateBanner(engine::IAdMediation& ads) {
  ads.CreateBanner(BANNER_ID, engine::BannerPosition::TopCenter);
  ads.SetBannerPlacement(BANNER_ID, BANNER_PLACEMENT);
}

void AdManager::ShowBanner() {
  FrontState& state = State();
  state.isBannerWanted = true;
  engine::IAdMediation* ads = Ads();
  if (!ads) return;
  if (!state.isBannerCreated) {
    CreateBanner(*ads);
    state.isBannerCreated = true;
  }
  ads->ShowBanner(BANNER_ID);
}

void AdManager::HideBanner() {
  State().isBannerWanted = false;
  if (engine::IAdMediation* ads = Ads()) ads->HideBanner(BANNER_ID);
}

void AdManager::GrantReward() {
  FrontState& state = State();
  // A service may report one reward twice; the request's action runs once.
  if (!state.isRewardPending) return;
  state.isRewardPending = false;
  // The action stays remembered; run a copy, since it may ask for the next reward.
  std::function<void()> action = state.currentRewardAction;
  if (action) action();
}

// --- callbacks --------------------------------------------------------------------------------

void AdManager::OnInterstitialLoaded(const std::string&, const engine::AdInfo&) { _interstitialRetryAttempt = 0; }

void AdManager::OnInterstitialLoadFailed(const std::string&, const engine::AdError&) {
  ++_interstitialRetryAttempt;
  StartRoutine(LoadInterstitialAfter(RetryDelaySeconds(_interstitialRetryAttempt)));
}

void AdManager::OnInterstitialDisplayed(const std::string&, const engine::AdInfo&) {
  const FrontState& state = State();
  const int days = SaveData::DaysSinceRegistration();
  if (state.isFakeInt) AnalyticEvents::FakeInterstitialAdStarted(days, state.currentRewardPlacement);
  else AnalyticEvents::InterstitialAdStarted(days);
  GamePause::Pause();
}

void AdManager::OnInterstitialDisplayFailed(const std::string&, const engine::AdError&, const engine::AdInfo&) {
  LoadInterstitial();
}

void AdManager::OnInterstitialHidden(const std::string&, const engine::AdInfo&) {
  FrontState& state = State();
  const int days = SaveData::DaysSinceRegistration();
  if (state.isFakeInt) {
    AnalyticEvents::FakeInterstitialAdCompleted(days, state.currentRewardPlacement);
    GrantReward();
    State().isFakeInt = false;
  } else {
    AnalyticEvents::InterstitialAdCompleted(days);
  }
  GamePause::Unpause();
  LoadInterstitial();
}

void AdManager::OnInterstitialRevenuePaid(const std::string&, const engine::AdInfo& info) { ReportRevenue(info); }

void AdManager::OnRewardedAdLoaded(const std::string&, const engine::AdInfo&) { _rewardedRetryAttempt = 0; }

void AdManager::OnRewardedAdLoadFailed(const std::string&, const engine::AdError&) {
  ++_rewardedRetryAttempt;
  StartRoutine(LoadRewardedAdAfter(RetryDelaySeconds(_rewardedRetryAttempt)));
}

void AdManager::OnRewardedAdDisplayed(const std::string&, const engine::AdInfo&) {
  AnalyticEvents::RewardAdStarted(SaveData::DaysSinceRegistration(), State().currentRewardPlacement);
  GamePause::Pause();
}

void AdManager::OnRewardedAdDisplayFailed(const std::string&, const engine::AdError&, const engine::AdInfo&) {
  LoadRewardedAd();
}

void AdManager::OnRewardedAdHidden(const std::string&, const engine::AdInfo&) {
  GamePause::Unpause();
  LoadRewardedAd();
}

void AdManager::OnRewardedAdReceivedReward(const std::string&, const engine::AdReward&, const engine::AdInfo&) {
  if (!State().isRewardPending) return;
  AnalyticEvents::RewardAdCompleted(SaveData::DaysSinceRegistration(), State().currentRewardPlacement);
  GrantReward();
}

void AdManager::OnRewardedAdRevenuePaid(const std::string&, const engine::AdInfo& info) { ReportRevenue(info); }

void AdManager::OnBannerRevenuePaid(const std::string&, const engine::AdInfo& info) { ReportRevenue(info); }

void AdManager::ReportRevenue(const engine::AdInfo& info) {
  engine::IAdMediation* ads = Ads();
  const std::string countryCode = ads ? ads->ConfigurationCountryCode() : std::string();
  if (info.revenue == -1) return;
  auto* attribution = App().Service<engine::IAttribution>();
  if (!attribution) return;
  attribution->LogAdRevenue({info.networkName, MEDIATION_NETWORK, REVENUE_CURRENCY, info.revenue},
                            {{"countryCode", countryCode},
                             {"adUnitIdentifier", info.adUnitIdentifier},
                             {"placement", info.placement},
                             {"networkPlacement", info.networkPlacement}});
}
