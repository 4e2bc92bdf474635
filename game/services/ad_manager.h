#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/services/ad_mediation.h"

// The game's single front to the ad-mediation service. It keeps one interstitial and one
// rewarded advertisement loaded (retrying failed loads with back-off), freezes game time while
// a full-screen advertisement is shown, reports advertisement events and ad revenue, and shows
// and hides the banner. The static operations reach the service directly; the front's shared
// state lives in the running application, so it outlives scene loads.
class AdManager : public engine::Component {
 public:
  static constexpr const char* REWARD_ID = "c41f7a2e9b0d5836";
  static constexpr const char* INTERSTITIAL_ID = "7e2b9d04a6f1c385";
  static constexpr const char* BANNER_ID = "1a8c5f3e7d2b9604";
  static constexpr const char* INTERSTITIAL_PLACEMENT = "on dead";
  static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";
  static constexpr const char* REVENUE_CURRENCY = "USD";
  // How the attribution service names the ad-mediation service in revenue reports.
  static constexpr const char* MEDIATION_NETWORK = "custom_mediation";
  static constexpr int MAX_RETRY_EXPONENT = 6;

  // Subscribes the callbacks and loads each format; creates the banner, hidden unless the game
  // already asked for it (a level opened before the service was ready).
  void InitializeAds();

  // Shows a rewarded advertisement, or an interstitial in its place when none is ready. The
  // action runs at most once for this request, when the reward is earned, or never. While a
  // full-screen advertisement is up (from the show request until it is hidden or fails to
  // display), requests are turned down, so only one covers the screen at a time.
  static void TryShowRewardedAd(const std::string& rewardPlacement, std::function<void()> rewardAction);
  // Shows an interstitial with the placement "on dead" if one is ready; otherwise nothing.
  static void TryShowInterstitial(bool isFake);
  static void ShowBanner();
  static void HideBanner();

  // Seconds to wait after the `attempt`-th failed load in a row: 2, 4, 8, 16, 32, 64, then 64.
  static double RetryDelaySeconds(int attempt);
  int InterstitialRetryAttempt() const { return _interstitialRetryAttempt; }
  int RewardedRetryAttempt() const { return _rewardedRetryAttempt; }
  static bool IsShowingFakeInterstitial();
  static bool IsFullScreenAdUp();

 protected:
  void Disabled() override;

 private:
  struct FrontState {
    bool isBannerCreated = false;
    // The game last asked for the banner to be shown, not hidden.
    bool isBannerWanted = false;
    bool isFakeInt = false;
    std::string currentRewardPlacement;
    std::function<void()> currentRewardAction;
    // The current request's reward has not been granted yet.
    bool isRewardPending = false;
    // A full-screen advertisement was asked for and has not been hidden (or failed) yet.
    bool isFullScreenUp = false;
    // Full-screen advertisements displayed and not hidden yet; game time runs again at zero.
    int displayed = 0;
  };
  static FrontState& State();
  static engine::IAdMediation* Ads();
  static void CreateBanner(engine::IAdMediation& ads);
  static void GrantReward();
  static void Displayed();
  static void Hidden();

  void Subscribe(engine::IAdMediation& ads);
  void LoadInterstitial();
  void LoadRewardedAd();
  engine::Routine LoadInterstitialAfter(double seconds);
  engine::Routine LoadRewardedAdAfter(double seconds);
  void ReportRevenue(const engine::AdInfo& info);

  void OnInterstitialLoaded(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialLoadFailed(const std::string& adUnitId, const engine::AdError& error);
  void OnInterstitialDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialDisplayFailed(const std::string& adUnitId, const engine::AdError& error,
                                   const engine::AdInfo& info);
  void OnInterstitialHidden(const std::string& adUnitId, const engine::AdInfo& info);
  void OnInterstitialRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdLoaded(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdLoadFailed(const std::string& adUnitId, const engine::AdError& error);
  void OnRewardedAdDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdDisplayFailed(const std::string& adUnitId, const engine::AdError& error, const engine::AdInfo& info);
  void OnRewardedAdHidden(const std::string& adUnitId, const engine::AdInfo& info);
  void OnRewardedAdReceivedReward(const std::string& adUnitId, const engine::AdReward& reward,
                                  const engine::AdInfo& info);
  void OnRewardedAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);
  void OnBannerRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);

  int _interstitialRetryAttempt = 0;
  int _rewardedRetryAttempt = 0;
  engine::Connections _connections;
};
