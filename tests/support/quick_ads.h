#pragma once
// Simulated advertisements for game tests: ready at once, loaded in half a second, shown for two.
#include <string>
#include <variant>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "game/services/ad_manager.h"

namespace test_support {

inline engine::SimulatedServices::Settings QuickAds(double rewardedFill = 1, double interstitialFill = 0,
                                                    engine::AdViewer viewer = engine::AdViewer::Watch) {
  engine::SimulatedServices::Settings settings;
  settings.ads.initializeSeconds = 0;
  settings.ads.loadSeconds = 0.5;
  settings.ads.displaySeconds = 2.0;
  settings.ads.rewardedFillRate = rewardedFill;
  settings.ads.interstitialFillRate = interstitialFill;
  settings.ads.viewer = viewer;
  return settings;
}

// Starts the ad service and the game's ad front as start-up leaves them, with both formats loaded.
inline void StartAdFront(engine::Application& app, engine::SimulatedServices& services) {
  services.ads->Initialize();
  app.RunFrames(2);
  app.PersistentScene().CreateObject("Ads").AddComponent<AdManager>().InitializeAds();
  app.RunSeconds(0.6);
}

// Runs frames until the advertisement the last frames put on screen has closed and the time scale
// is back (at most `limit` frames), then one more for what its close sets off.
inline void RunThroughAdvertisement(engine::Application& app, int limit = 2000) {
  app.RunFrames(2);
  for (int i = 0; i < limit && app.GetTime().TimeScale() == 0; ++i) app.RunFrames(1);
  app.RunFrames(1);
}

// Appends "Show... placement" to `timeline` for every advertisement the game asks to show (the
// banner left out).
inline void RecordShows(engine::SimulatedServices& services, std::vector<std::string>& timeline) {
  services.ads->OnRecord.AddListener([&timeline](const engine::ServiceRecord& r) {
    if (r.kind != engine::ServiceRecord::Kind::Call || r.name.rfind("Show", 0) != 0 || r.name == "ShowBanner") return;
    std::string line = r.name;
    for (const auto& [key, value] : r.fields)
      if (key == "placement") line += " " + std::get<std::string>(value);
    timeline.push_back(line);
  });
}

// "event placement" for every event the analytics service received ("rv_started speed_up"); events
// without a placement are their name alone.
inline std::vector<std::string> AdEvents(const engine::SimulatedServices& services) {
  std::vector<std::string> out;
  for (const auto& e : services.analytics->Received()) {
    std::string line = e.name;
    for (const auto& [key, value] : e.parameters)
      if (key == "placement") line += " " + std::get<std::string>(value);
    out.push_back(line);
  }
  return out;
}

// What the advertisement of a paid grant can end in, with the events analytics then receives
// (AdEvents) for the grant's `placement`, and whether the grant is carried out.
struct PaidGrantCase {
  const char* name;
  double rewardedFill;
  double interstitialFill;
  engine::AdViewer viewer;
  std::vector<std::string> expectedEvents;
  bool expectGranted;
};

inline std::vector<PaidGrantCase> PaidGrantCases(const std::string& placement) {
  return {
      {"rewarded advertisement watched",
       1,
       1,
       engine::AdViewer::Watch,
       {"rv_started " + placement, "rv_completed " + placement},
       true},
      {"rewarded advertisement closed early", 1, 1, engine::AdViewer::CloseEarly, {"rv_started " + placement}, false},
      {"only an interstitial ready: shown in its place",
       0,
       1,
       engine::AdViewer::Watch,
       {"fake_int_started " + placement, "fake_int_completed " + placement},
       true},
      {"no advertisement ready: nothing happens", 0, 0, engine::AdViewer::Watch, {}, false},
  };
}

}  // namespace test_support
