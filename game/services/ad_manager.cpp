/*
 * Runs a cycle of load, show, hide and load again for interstitial and rewarded advertisements.
 * InitializeAds connects the callbacks and starts the first loads; the static show calls record
 * the request in FrontState and ask the service, and the callbacks then pause the game, report
 * events, run the reward action and load the next advertisement. Both formats share one "up" flag
 * and one display counter, while the retry counts and connections belong to the component. When no
 * rewarded advertisement is ready, an interstitial marked as fake takes its place and pays the
 * reward when it is hidden.
 */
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

// Callers raise the attempt count before asking, so the shortest wait they get is 2 seconds, not
// 1. The exponent is capped, not the result: attempt 3 gives 2^3 = 8, attempt 9 gives 2^6 = 64.
double AdManager::RetryDelaySeconds(int attempt) { return std::pow(2.0, std::min(MAX_RETRY_EXPONENT, attempt)); }

bool AdManager::IsShowingFakeInterstitial() { return State().isFakeInt; }

bool AdManager::IsFullScreenAdUp() { return State().isFullScreenUp; }

void AdManager::Displayed() {
  ++State().displayed;
  GamePause::Pause();
}

// Time runs again only when the last displayed advertisement is gone: with two counted, the first
// call leaves 1 and the pause stays. A hide without a matching display keeps the counter at 0
// instead of making it negative, which would upset the next count.
void AdManager::Hidden() {
  FrontState& state = State();
  state.isFullScreenUp = false;
  state.displayed = std::max(0, state.displayed - 1);
  if (state.displayed == 0) GamePause::Unpause();
}

void AdManager::InitializeAds() {
  engine::IAdMediation* ads = Ads();
  if (!ads) return;
  // A second call must not connect again while the connections stand, or each callback would run
  // twice and, for one, count a single failed load as two. After Disabled has cleared them, the
  // next call connects anew.
  if (_connections.Empty()) Subscribe(*ads);
  LoadInterstitial();
  LoadRewardedAd();
  CreateBanner(*ads);
  // Creating it again hid the banner a level may have shown already.
  if (State().isBannerWanted) ads->ShowBanner(BANNER_ID);
}

void AdManager::Subscribe(engine::IAdMediation& ads) {
  _connections += ads.OnInterstitialLoaded.Connect(this, &AdManager::OnInterstitialLoaded);
  _connections += ads.OnInterstitialLoadFailed.Connect(this, &AdManager::OnInterstitialLoadFailed);
  _connections += ads.OnInterstitialDisplayed.Connect(this, &AdManager::OnInterstitialDisplayed);
  _connections += ads.OnInterstitialDisplayFailed.Connect(this, &AdManager::OnInterstitialDisplayFailed);
  _connections += ads.OnInterstitialHidden.Connect(this, &AdManager::OnInterstitialHidden);
  _connections += ads.OnInterstitialRevenuePaid.Connect(this, &AdManager::OnInterstitialRevenuePaid);
  _connections += ads.OnRewardedAdLoaded.Connect(this, &AdManager::OnRewardedAdLoaded);
  _connections += ads.OnRewardedAdLoadFailed.Connect(this, &AdManager::OnRewardedAdLoadFailed);
  _connections += ads.OnRewardedAdDisplayed.Connect(this, &AdManager::OnRewardedAdDisplayed);
  _connections += ads.OnRewardedAdDisplayFailed.Connect(this, &AdManager::OnRewardedAdDisplayFailed);
  _connections += ads.OnRewardedAdHidden.Connect(this, &AdManager::OnRewardedAdHidden);
  _connections += ads.OnRewardedAdReceivedReward.Connect(this, &AdManager::OnRewardedAdReceivedReward);
  _connections += ads.OnRewardedAdRevenuePaid.Connect(this, &AdManager::OnRewardedAdRevenuePaid);
  _connections += ads.OnBannerRevenuePaid.Connect(this, &AdManager::OnBannerRevenuePaid);
}

void AdManager::Disabled() { _connections.Clear(); }

void AdManager::LoadInterstitial() {
  if (engine::IAdMediation* ads = Ads()) ads->LoadInterstitial(INTERSTITIAL_ID);
}

void AdManager::LoadRewardedAd() {
  if (engine::IAdMediation* ads = Ads()) ads->LoadRewardedAd(REWARD_ID);
}

// The wait holds no pointer to the service; LoadInterstitial looks it up afresh afterwards and
// does nothing if it is gone.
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
  // The advertisement on screen keeps its request: its reward and placement stay as they are.
  if (state.isFullScreenUp) return;
  // Recorded before anything is shown, because the display and reward callbacks read the placement
  // and action from here. If neither format is ready the request simply stays recorded, and the
  // next accepted one overwrites it.
  state.currentRewardPlacement = rewardPlacement;
  state.currentRewardAction = std::move(rewardAction);
  state.isRewardPending = true;
  engine::IAdMediation* ads = Ads();
  if (ads && ads->IsRewardedAdReady(REWARD_ID)) {
    // Set before the call, so that a display failure reported from inside it can still clear the
    // flag.
    state.isFullScreenUp = true;
    ads->ShowRewardedAd(REWARD_ID, rewardPlacement);
    return;
  }
  // Marked as fake, so that hiding this interstitial grants the reward just recorded.
  TryShowInterstitial(true);
}

void AdManager::TryShowInterstitial(bool isFake) {
  engine::IAdMediation* ads = Ads();
  if (!ads || !ads->IsInterstitialReady(INTERSTITIAL_ID) || State().isFullScreenUp) return;
  // Remembered until the callbacks come: it chooses which events are reported and whether hiding
  // the interstitial pays a reward.
  State().isFakeInt = isFake;
  State().isFullScreenUp = true;
  ads->ShowInterstitial(INTERSTITIAL_ID, INTERSTITIAL_PLACEMENT);
}

void AdManager::CreateBanner(engine::IAdMediation& ads) {
  ads.CreateBanner(BANNER_ID, engine::BannerPosition::TopCenter);
  ads.SetBannerPlacement(BANNER_ID, BANNER_PLACEMENT);
}

void AdManager::ShowBanner() {
  FrontState& state = State();
  // Noted even without a service, so that InitializeAds can show the banner once the service is
  // ready.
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
  // Cleared before the action runs, so a grant repeated from within the action stops at the check
  // above.
  state.isRewardPending = false;
  // The action stays remembered; run a copy, since it may ask for the next reward.
  std::function<void()> action = state.currentRewardAction;
  if (action) action();
}

// --- callbacks --------------------------------------------------------------------------------

void AdManager::OnInterstitialLoaded(const std::string&, const engine::AdInfo&) { _interstitialRetryAttempt = 0; }

// Counts failures in a row, since a successful load resets the count: failures 1, 2 and 3 wait 2,
// 4 and 8 seconds, and after a success the next failure waits 2 again.
void AdManager::OnInterstitialLoadFailed(const std::string&, const engine::AdError&) {
  ++_interstitialRetryAttempt;
  StartRoutine(LoadInterstitialAfter(RetryDelaySeconds(_interstitialRetryAttempt)));
}

void AdManager::OnInterstitialDisplayed(const std::string&, const engine::AdInfo&) {
  const FrontState& state = State();
  const int days = SaveData::DaysSinceRegistration();
  if (state.isFakeInt) AnalyticEvents::FakeInterstitialAdStarted(days, state.currentRewardPlacement);
  else AnalyticEvents::InterstitialAdStarted(days);
  Displayed();
}

// Bypasses Hidden, so the display counter and the pause stay untouched; only the flag that turns
// new requests down is released.
void AdManager::OnInterstitialDisplayFailed(const std::string&, const engine::AdError&, const engine::AdInfo&) {
  State().isFullScreenUp = false;
  LoadInterstitial();
}

void AdManager::OnInterstitialHidden(const std::string&, const engine::AdInfo&) {
  FrontState& state = State();
  const int days = SaveData::DaysSinceRegistration();
  if (state.isFakeInt) {
    AnalyticEvents::FakeInterstitialAdCompleted(days, state.currentRewardPlacement);
    // Runs before Hidden, so the action is called while the advertisement still counts as up: a
    // show request made inside it is turned down.
    GrantReward();
    State().isFakeInt = false;
  } else {
    AnalyticEvents::InterstitialAdCompleted(days);
  }
  Hidden();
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
  Displayed();
}

void AdManager::OnRewardedAdDisplayFailed(const std::string&, const engine::AdError&, const engine::AdInfo&) {
  State().isFullScreenUp = false;
  LoadRewardedAd();
}

void AdManager::OnRewardedAdHidden(const std::string&, const engine::AdInfo&) {
  Hidden();
  LoadRewardedAd();
}

void AdManager::OnRewardedAdReceivedReward(const std::string&, const engine::AdReward&, const engine::AdInfo&) {
  // GrantReward checks this too, but the check is needed here so that a reward reported twice does
  // not send the completed event twice.
  if (!State().isRewardPending) return;
  // Reported before the grant, since the action may start a request that replaces the placement.
  AnalyticEvents::RewardAdCompleted(SaveData::DaysSinceRegistration(), State().currentRewardPlacement);
  GrantReward();
}

void AdManager::OnRewardedAdRevenuePaid(const std::string&, const engine::AdInfo& info) { ReportRevenue(info); }

void AdManager::OnBannerRevenuePaid(const std::string&, const engine::AdInfo& info) { ReportRevenue(info); }

void AdManager::ReportRevenue(const engine::AdInfo& info) {
  engine::IAdMediation* ads = Ads();
  const std::string countryCode = ads ? ads->ConfigurationCountryCode() : std::string();
  // Exactly -1 is not passed on; any other figure, zero included, is logged.
  if (info.revenue == -1) return;
  auto* attribution = App().Service<engine::IAttribution>();
  if (!attribution) return;
  attribution->LogAdRevenue({info.networkName, MEDIATION_NETWORK, REVENUE_CURRENCY, info.revenue},
                            {{"countryCode", countryCode},
                             {"adUnitIdentifier", info.adUnitIdentifier},
                             {"placement", info.placement},
                             {"networkPlacement", info.networkPlacement}});
}
