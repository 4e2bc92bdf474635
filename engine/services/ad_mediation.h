#pragma once
#include <string>

#include "engine/core/event.h"

namespace engine {

// What the mediation service tells about the advertisement behind a callback.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string format;            // "INTER", "REWARDED" or "BANNER"
  std::string networkName;       // the network that filled the request
  std::string networkPlacement;  // that network's own placement identifier
  std::string placement;         // the placement the game showed it with
  double revenue = 0;            // US dollars for this impression; -1 when unknown
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdSdkConfiguration {
  std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

// The ad-mediation service: banner, interstitial and rewarded formats addressed by ad unit
// identifier. Every callback arrives on the main thread, at the start of a frame.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  // The country of the service's configuration (empty before initialisation).
  virtual std::string ConfigurationCountryCode() const = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  Event<const AdSdkConfiguration&> OnSdkInitialized;

  Event<const std::string&, const AdInfo&> OnInterstitialLoaded;
  Event<const std::string&, const AdError&> OnInterstitialLoadFailed;
  Event<const std::string&, const AdInfo&> OnInterstitialDisplayed;
  Event<const std::string&, const AdError&, const AdInfo&> OnInterstitialDisplayFailed;
  Event<const std::string&, const AdInfo&> OnInterstitialHidden;
  Event<const std::string&, const AdInfo&> OnInterstitialRevenuePaid;

  Event<const std::string&, const AdInfo&> OnRewardedAdLoaded;
  Event<const std::string&, const AdError&> OnRewardedAdLoadFailed;
  Event<const std::string&, const AdInfo&> OnRewardedAdDisplayed;
  Event<const std::string&, const AdError&, const AdInfo&> OnRewardedAdDisplayFailed;
  Event<const std::string&, const AdInfo&> OnRewardedAdHidden;
  Event<const std::string&, const AdReward&, const AdInfo&> OnRewardedAdReceivedReward;
  Event<const std::string&, const AdInfo&> OnRewardedAdRevenuePaid;

  Event<const std::string&, const AdInfo&> OnBannerRevenuePaid;
};

}  // namespace engine
