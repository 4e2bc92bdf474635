/*
 * Plays an advertisement service from settings and a seeded random source. Each full-screen unit
 * has a slot per format that moves from idle through loading and ready to showing, and back to
 * idle when the advertisement ends or fails. Whether a load fills is settled at the call, and the
 * answer follows through DeliverCallback after the set delay. Banners have records of their own,
 * whose generation and show counts let scheduled work notice that it is out of date. Nothing fills
 * until initialisation has completed.
 */
#include "engine/services/simulated_ad_mediation.h"

namespace engine {

namespace {

// Both tables are indexed by Format, so their order must match INTERSTITIAL = 0 and REWARDED = 1.
// The names build operation and callback names such as "InterstitialLoaded"; the codes go into
// AdInfo.
constexpr const char* FORMAT_NAMES[2] = {"Interstitial", "RewardedAd"};
constexpr const char* FORMAT_CODES[2] = {"INTER", "REWARDED"};
constexpr int ERROR_NOT_INITIALIZED = -1;
constexpr int ERROR_NO_FILL = 204;
constexpr int ERROR_NOT_READY = -24;
constexpr int ERROR_DISPLAY = -23;

ServiceFields InfoFields(const AdInfo& info) {
  return {{"ad_unit", info.adUnitIdentifier},
          {"network", info.networkName},
          {"network_placement", info.networkPlacement},
          {"placement", info.placement},
          {"revenue", info.revenue}};
}

ServiceFields ErrorFields(const std::string& adUnitId, const AdError& error) {
  return {{"ad_unit", adUnitId}, {"code", int64_t{error.code}}, {"message", error.message}};
}

std::string Name(const char* prefix, const char* suffix) { return std::string(prefix) + suffix; }

}  // namespace

const char* AdViewerName(AdViewer viewer) {
  switch (viewer) {
    case AdViewer::Watch: return "watch";
    case AdViewer::CloseEarly: return "close";
    case AdViewer::DisplayFails: return "fail";
  }
  return "?";
}

// Compares against AdViewerName's own words, so the two directions cannot drift apart. The match
// is exact, and an unknown word gives nothing.
std::optional<AdViewer> AdViewerFromName(const std::string& name) {
  for (AdViewer v : {AdViewer::Watch, AdViewer::CloseEarly, AdViewer::DisplayFails})
    if (name == AdViewerName(v)) return v;
  return std::nullopt;
}

SimulatedAdMediation::SimulatedAdMediation(SimulatedAdSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher)
    : SimulatedService("ads", std::move(dispatcher)), _settings(std::move(settings)), _random(_settings.seed) {}

// Rates of 0 and 1 are settled without drawing a random number, so they leave the seeded sequence
// where it was. At a rate of 0.3 a draw of 0.2 fills and a draw of 0.3 does not.
bool SimulatedAdMediation::Fills(double rate) {
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return _random.Value() < rate;
}

// One counter numbers all formats: an interstitial that fills first is "INTER-1" and a banner
// impression after it "BANNER-2". Full-screen advertisements take their number when the load
// fills, even if they are not shown later.
AdInfo SimulatedAdMediation::NewInfo(const char* format, const std::string& adUnitId) {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.format = format;
  info.networkName = _settings.networkName;
  info.networkPlacement = std::string(format) + "-" + std::to_string(++_impressions);
  info.revenue = _settings.revenue;
  return info;
}

void SimulatedAdMediation::SetSdkKey(const std::string& key) {
  _sdkKey = key;
  Record(ServiceRecord::Kind::Call, "SetSdkKey", {{"key", key}});
}

void SimulatedAdMediation::Initialize() {
  Record(ServiceRecord::Kind::Call, "Initialize");
  // A repeated call is recorded but starts nothing, so the notification is scheduled once.
  if (_initializing || _initialized) return;
  _initializing = true;
  DeliverCallback(_settings.initializeSeconds, "SdkInitialized", {{"country_code", _settings.countryCode}}, [this] {
    // The flags change before the event is raised, so a handler that loads at once finds the
    // service initialised.
    _initializing = false;
    _initialized = true;
    OnSdkInitialized.Raise(AdSdkConfiguration{_settings.countryCode});
  });
}

std::string SimulatedAdMediation::ConfigurationCountryCode() const { return _initialized ? _settings.countryCode : ""; }

void SimulatedAdMediation::DeliverLoadFailed(Format format, const std::string& adUnitId, AdError error) {
  DeliverCallback(_settings.loadSeconds, Name(FORMAT_NAMES[format], "LoadFailed"), ErrorFields(adUnitId, error),
                  [this, format, adUnitId, error] {
                    // Idle before the event, so a handler can request again straight away; while
                    // the slot was still loading, Load would ignore it.
                    _slots[format][adUnitId].state = SlotState::Idle;
                    if (format == INTERSTITIAL) OnInterstitialLoadFailed.Raise(adUnitId, error);
                    else OnRewardedAdLoadFailed.Raise(adUnitId, error);
                  });
}

void SimulatedAdMediation::Load(Format format, const std::string& adUnitId) {
  Record(ServiceRecord::Kind::Call, Name("Load", FORMAT_NAMES[format]), {{"ad_unit", adUnitId}});
  Slot& slot = _slots[format][adUnitId];
  // A request while one is loading, ready or on screen is ignored, as by the real services.
  if (slot.state != SlotState::Idle) return;
  // Marked before the outcome is known, so further requests during the wait are ignored and each
  // accepted one gets a single answer.
  slot.state = SlotState::Loading;
  // This failure also arrives after the load delay, and it uses no random draw.
  if (!_initialized) {
    DeliverLoadFailed(format, adUnitId, AdError{ERROR_NOT_INITIALIZED, "the service is not initialised"});
    return;
  }
  const double rate = format == INTERSTITIAL ? _settings.interstitialFillRate : _settings.rewardedFillRate;
  if (!Fills(rate)) {
    DeliverLoadFailed(format, adUnitId, AdError{ERROR_NO_FILL, "no fill"});
    return;
  }
  AdInfo info = NewInfo(FORMAT_CODES[format], adUnitId);
  DeliverCallback(_settings.loadSeconds, Name(FORMAT_NAMES[format], "Loaded"), InfoFields(info),
                  [this, format, adUnitId, info] {
                    Slot& s = _slots[format][adUnitId];
                    s.state = SlotState::Ready;
                    // Kept for Show, so the display and revenue callbacks carry the same network
                    // placement as the load.
                    s.info = info;
                    if (format == INTERSTITIAL) OnInterstitialLoaded.Raise(adUnitId, info);
                    else OnRewardedAdLoaded.Raise(adUnitId, info);
                  });
}

// Looks the unit up with find, so asking about an unknown one creates no slot.
bool SimulatedAdMediation::IsReady(Format format, const std::string& adUnitId) const {
  auto it = _slots[format].find(adUnitId);
  return it != _slots[format].end() && it->second.state == SlotState::Ready;
}

// Leaves the slot alone; Show has already decided its state before calling this.
void SimulatedAdMediation::DeliverDisplayFailed(Format format, const std::string& adUnitId, AdError error,
                                                AdInfo info) {
  DeliverCallback(0, Name(FORMAT_NAMES[format], "DisplayFailed"), ErrorFields(adUnitId, error),
                  [this, format, adUnitId, error, info] {
                    if (format == INTERSTITIAL) OnInterstitialDisplayFailed.Raise(adUnitId, error, info);
                    else OnRewardedAdDisplayFailed.Raise(adUnitId, error, info);
                  });
}

void SimulatedAdMediation::Show(Format format, const std::string& adUnitId, const std::string& placement) {
  Record(ServiceRecord::Kind::Call, Name("Show", FORMAT_NAMES[format]),
         {{"ad_unit", adUnitId}, {"placement", placement}});
  Slot& slot = _slots[format][adUnitId];
  // The slot keeps its state here, so showing during a load reports a failure without cancelling
  // that load. A viewer set for the next advertisement is not used up either.
  if (slot.state != SlotState::Ready) {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.placement = placement;
    DeliverDisplayFailed(format, adUnitId, AdError{ERROR_NOT_READY, "no advertisement is ready"}, info);
    return;
  }
  AdInfo info = slot.info;
  info.placement = placement;
  // Must be read before the reset below, which clears the viewer set for this one show. Such a
  // viewer takes precedence over the person.
  const bool byPerson = _personViewer && !_nextViewer;
  const AdViewer viewer = _nextViewer.value_or(_settings.viewer);
  _nextViewer.reset();
  if (viewer == AdViewer::DisplayFails) {
    // A failed display uses up the loaded advertisement, so the unit has to be loaded again.
    slot.state = SlotState::Idle;
    DeliverDisplayFailed(format, adUnitId, AdError{ERROR_DISPLAY, "the advertisement could not be displayed"}, info);
    return;
  }
  slot.state = SlotState::Showing;
  // Counted from the call, not from the Displayed callback, and taken back when Hidden is
  // delivered.
  ++_fullScreenShowing;
  _lastShow = LastShow{format, placement};
  DeliverCallback(0, Name(FORMAT_NAMES[format], "Displayed"), InfoFields(info), [this, format, adUnitId, info] {
    if (format == INTERSTITIAL) OnInterstitialDisplayed.Raise(adUnitId, info);
    else OnRewardedAdDisplayed.Raise(adUnitId, info);
  });
  // Revenue is reported at display and not at the end, so an advertisement closed early still
  // pays.
  DeliverCallback(0, Name(FORMAT_NAMES[format], "RevenuePaid"), InfoFields(info), [this, format, adUnitId, info] {
    if (format == INTERSTITIAL) OnInterstitialRevenuePaid.Raise(adUnitId, info);
    else OnRewardedAdRevenuePaid.Raise(adUnitId, info);
  });
  if (byPerson) {
    // No end is scheduled: the slot stays showing until EndShowByPerson supplies the outcome.
    _personShow = PersonShow{format, adUnitId, info};
    return;
  }
  // With a display time of 5 seconds, a watched advertisement ends after 5 and one closed early
  // after 2.5.
  const bool watched = viewer == AdViewer::Watch;
  // Closing early happens halfway through, before any reward.
  DeliverEnd(format, adUnitId, info, watched, watched ? _settings.displaySeconds : _settings.displaySeconds * 0.5);
}

void SimulatedAdMediation::EndShowByPerson(bool watchedToTheEnd) {
  if (!_personShow) return;
  // Taken out and cleared first, so a second close finds nothing and returns.
  PersonShow show = std::move(*_personShow);
  _personShow.reset();
  DeliverEnd(show.format, show.adUnitId, show.info, watchedToTheEnd, 0);
  OnShowEndedByPerson.Raise(watchedToTheEnd);
}

// Reward callbacks are handed over before Hidden with the same delay, so the game can learn of the
// reward before the close. Their number is the rewardReports setting: 2 repeats the reward, 0
// withholds it even from a full watch.
void SimulatedAdMediation::DeliverEnd(Format format, const std::string& adUnitId, const AdInfo& info, bool watched,
                                      double onScreen) {
  if (format == REWARDED && watched) {
    AdReward reward{"reward", 1};
    for (int i = 0; i < _settings.rewardReports; ++i)
      DeliverCallback(onScreen, "RewardedAdReceivedReward", InfoFields(info),
                      [this, adUnitId, reward, info] { OnRewardedAdReceivedReward.Raise(adUnitId, reward, info); });
  }
  DeliverCallback(onScreen, Name(FORMAT_NAMES[format], "Hidden"), InfoFields(info), [this, format, adUnitId, info] {
    // Slot and counter are updated before the event, so a handler can load the next advertisement
    // at once and sees this one as gone.
    _slots[format][adUnitId].state = SlotState::Idle;
    --_fullScreenShowing;
    if (format == INTERSTITIAL) OnInterstitialHidden.Raise(adUnitId, info);
    else OnRewardedAdHidden.Raise(adUnitId, info);
  });
}

void SimulatedAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  Record(ServiceRecord::Kind::Call, "CreateBanner",
         {{"ad_unit", adUnitId},
          {"position", std::string(position == BannerPosition::TopCenter ? "top_center" : "bottom_center")}});
  ++_bannersCreated;
  Banner& banner = _banners[adUnitId];
  // Read before the record is overwritten. A load scheduled for generation 1 then finds 2 and
  // stops, instead of marking the new banner as loaded.
  const uint64_t generation = banner.generation + 1;
  // A new creation replaces the old banner, which starts hidden and unloaded.
  banner = Banner{position, {}, false, false, generation, 0};
  LoadBanner(adUnitId, generation);
}

// Fill and initialisation are judged at the call, not when the answer arrives. With the default
// times, a banner created before initialisation fails at 1 second, tries again at 31 and can be
// loaded at 32.
void SimulatedAdMediation::LoadBanner(const std::string& adUnitId, uint64_t generation) {
  const bool filled = _initialized && Fills(_settings.bannerFillRate);
  Schedule(_settings.loadSeconds, [this, adUnitId, generation, filled] {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || it->second.generation != generation) return;
    if (!filled) {
      Record(ServiceRecord::Kind::Event, "BannerLoadFailed", {{"ad_unit", adUnitId}});
      // Banners retry on their own at the refresh interval.
      Schedule(_settings.bannerRefreshSeconds, [this, adUnitId, generation] { LoadBanner(adUnitId, generation); });
      return;
    }
    it->second.loaded = true;
    Record(ServiceRecord::Kind::Event, "BannerLoaded", {{"ad_unit", adUnitId}});
    // Covers a show requested before the load finished; ShowBanner covers the opposite order, so
    // either way the first impression comes once both have happened.
    if (it->second.shown) BannerImpression(adUnitId, generation, it->second.shows);
  });
}

// Pays once and schedules its own repeat, which goes on only while the same creation and the same
// show are current. After a hide and a new show within the interval, the old chain holds show 1,
// finds 2 and stops; otherwise both chains would pay.
void SimulatedAdMediation::BannerImpression(const std::string& adUnitId, uint64_t generation, uint64_t show) {
  AdInfo info = NewInfo("BANNER", adUnitId);
  // Read afresh for each impression, so a changed placement applies from the next refresh.
  info.placement = _banners[adUnitId].placement;
  DeliverCallback(0, "BannerRevenuePaid", InfoFields(info),
                  [this, adUnitId, info] { OnBannerRevenuePaid.Raise(adUnitId, info); });
  Schedule(_settings.bannerRefreshSeconds, [this, adUnitId, generation, show] {
    auto it = _banners.find(adUnitId);
    if (it != _banners.end() && it->second.generation == generation && it->second.shown && it->second.shows == show)
      BannerImpression(adUnitId, generation, show);
  });
}

// Has no effect before the banner exists, and creating the banner again clears the placement, so
// it must be set after CreateBanner.
void SimulatedAdMediation::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  Record(ServiceRecord::Kind::Call, "SetBannerPlacement", {{"ad_unit", adUnitId}, {"placement", placement}});
  auto it = _banners.find(adUnitId);
  if (it != _banners.end()) it->second.placement = placement;
}

void SimulatedAdMediation::ShowBanner(const std::string& adUnitId) {
  Record(ServiceRecord::Kind::Call, "ShowBanner", {{"ad_unit", adUnitId}});
  auto it = _banners.find(adUnitId);
  // A banner already shown is left alone, so a repeated call starts no second refresh chain.
  if (it == _banners.end() || it->second.shown) return;
  it->second.shown = true;
  ++it->second.shows;
  if (it->second.loaded) BannerImpression(adUnitId, it->second.generation, it->second.shows);
}

// The banner stays loaded, so showing it again pays at once. The pending refresh is not cancelled
// but ends itself when it runs.
void SimulatedAdMediation::HideBanner(const std::string& adUnitId) {
  Record(ServiceRecord::Kind::Call, "HideBanner", {{"ad_unit", adUnitId}});
  auto it = _banners.find(adUnitId);
  if (it == _banners.end() || !it->second.shown) return;
  it->second.shown = false;
}

// Banners come out in order of their ad unit identifier, the order of the map.
std::vector<SimulatedAdMediation::VisibleBanner> SimulatedAdMediation::VisibleBanners() const {
  std::vector<VisibleBanner> visible;
  for (const auto& [id, banner] : _banners)
    if (banner.shown && banner.loaded) visible.push_back({id, banner.position});
  return visible;
}

bool SimulatedAdMediation::IsBannerShown(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  return it != _banners.end() && it->second.shown;
}

}  // namespace engine
