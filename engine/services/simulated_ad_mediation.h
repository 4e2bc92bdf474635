#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/simulated_service.h"

namespace engine {

// What the person in front of the screen does with an advertisement that is shown.
enum class AdViewer { Watch, CloseEarly, DisplayFails };
const char* AdViewerName(AdViewer viewer);
std::optional<AdViewer> AdViewerFromName(const std::string& name);

struct SimulatedAdSettings {
  double interstitialFillRate = 1.0;  // share of load requests that fill, 0 to 1
  double rewardedFillRate = 1.0;
  double bannerFillRate = 1.0;
  double initializeSeconds = 0.5;      // real seconds from Initialize to the initialised notification
  double loadSeconds = 1.0;            // real seconds from a load request to its answer
  double displaySeconds = 5.0;         // real seconds a watched advertisement stays on screen
  double bannerRefreshSeconds = 30.0;  // a shown banner pays again at each refresh
  AdViewer viewer = AdViewer::Watch;   // what happens with advertisements nobody said otherwise for
  double revenue = 0.0015;             // US dollars per impression; -1: the network does not say
  int rewardReports = 1;               // reward callbacks per watched rewarded advertisement
  uint64_t seed = 1;
  std::string countryCode = "US";
  std::string networkName = "SimulatedNetwork";
};

// An ad-mediation service without a network: requests fill at the set rates after the set
// latency, shown advertisements run their display time in real time (game time is frozen
// meanwhile) and end the way the viewer chooses.
class SimulatedAdMediation : public IAdMediation, public SimulatedService {
 public:
  SimulatedAdMediation(SimulatedAdSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher);

  SimulatedAdSettings& Settings() { return _settings; }
  // What the viewer does with the next advertisement shown (then the settings' viewer again).
  void SetNextViewer(AdViewer viewer) { _nextViewer = viewer; }
  bool IsShowingFullScreen() const { return _fullScreenShowing > 0; }
  // With a person at the screen (a desktop window), each advertisement without a viewer set for it
  // stays on screen until the person closes it with EndShowByPerson, instead of the viewer setting.
  void SetPersonViewer(bool on) { _personViewer = on; }
  // An advertisement is on screen waiting for the person.
  bool IsWaitingForPerson() const { return _personShow.has_value(); }
  bool IsPersonShowRewarded() const { return _personShow && _personShow->format == REWARDED; }
  // The person closes the advertisement: after watching it to the end (a rewarded one pays) or early.
  void EndShowByPerson(bool watchedToTheEnd);
  // Raised after the person ended a show, with how (a recorder writes it down).
  Event<bool> OnShowEndedByPerson;
  bool IsBannerShown(const std::string& adUnitId) const;
  // The full-screen advertisement shown last (while IsShowingFullScreen: the one on screen).
  bool IsLastShowRewarded() const { return _lastShow.format == REWARDED; }
  const std::string& LastShowPlacement() const { return _lastShow.placement; }
  // The banners on screen now: shown and loaded, with where the game put them.
  struct VisibleBanner {
    std::string adUnitId;
    BannerPosition position = BannerPosition::TopCenter;
  };
  std::vector<VisibleBanner> VisibleBanners() const;
  int BannersCreated() const { return _bannersCreated; }

  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }
  std::string ConfigurationCountryCode() const override;

  void LoadInterstitial(const std::string& adUnitId) override { Load(INTERSTITIAL, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override { return IsReady(INTERSTITIAL, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override {
    Show(INTERSTITIAL, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(REWARDED, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(REWARDED, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override {
    Show(REWARDED, adUnitId, placement);
  }

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

 private:
  enum Format { INTERSTITIAL = 0, REWARDED = 1 };
  enum class SlotState { Idle, Loading, Ready, Showing };
  struct Slot {
    SlotState state = SlotState::Idle;
    AdInfo info;
  };
  struct Banner {
    BannerPosition position = BannerPosition::TopCenter;
    std::string placement;
    bool loaded = false;
    bool shown = false;
    uint64_t generation = 0;  // a new creation cancels what was scheduled for the old banner
    uint64_t shows = 0;       // each show starts its own refresh chain; a hide ends it
  };

  void Load(Format format, const std::string& adUnitId);
  bool IsReady(Format format, const std::string& adUnitId) const;
  void Show(Format format, const std::string& adUnitId, const std::string& placement);
  void DeliverLoadFailed(Format format, const std::string& adUnitId, AdError error);
  void DeliverDisplayFailed(Format format, const std::string& adUnitId, AdError error, AdInfo info);
  void DeliverEnd(Format format, const std::string& adUnitId, const AdInfo& info, bool watched, double onScreen);
  void LoadBanner(const std::string& adUnitId, uint64_t generation);
  void BannerImpression(const std::string& adUnitId, uint64_t generation, uint64_t show);
  bool Fills(double rate);
  AdInfo NewInfo(const char* format, const std::string& adUnitId);

  SimulatedAdSettings _settings;
  Random _random;
  std::optional<AdViewer> _nextViewer;
  struct PersonShow {
    Format format;
    std::string adUnitId;
    AdInfo info;
  };
  bool _personViewer = false;
  std::optional<PersonShow> _personShow;
  struct LastShow {
    Format format = INTERSTITIAL;
    std::string placement;
  } _lastShow;
  std::map<std::string, Slot> _slots[2];
  std::map<std::string, Banner> _banners;
  std::string _sdkKey;
  bool _initializing = false;
  bool _initialized = false;
  int _fullScreenShowing = 0;
  int _bannersCreated = 0;
  int _impressions = 0;
};

}  // namespace engine
