#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "game/core/save_data.h"
#include "game/services/ad_manager.h"

// A running application with the simulated services and an initialised ad front on a surviving
// object, as start-up leaves them. The timeline holds the ad calls and analytics events in the
// order the services saw them: "ads ShowInterstitial placement=on dead", "analytics player_dead level=3 ...".
struct AdsWorld {
  static constexpr int DAYS = 4;
  static constexpr double DISPLAY_SECONDS = 2.0;

  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> timeline;

  void StartAds(double interstitialFill, double rewardedFill) {
    engine::SimulatedServices::Settings settings;
    settings.ads.initializeSeconds = 0;
    settings.ads.loadSeconds = 0.5;
    settings.ads.displaySeconds = DISPLAY_SECONDS;
    settings.ads.interstitialFillRate = interstitialFill;
    settings.ads.rewardedFillRate = rewardedFill;
    services = engine::SimulatedServices::Install(app, settings);
    services.ads->OnRecord.AddListener([this](const engine::ServiceRecord& r) {
      if (r.kind == engine::ServiceRecord::Kind::Call && r.name.rfind("Show", 0) == 0 && r.name != "ShowBanner")
        timeline.push_back("ads " + r.name + Fields(r));
    });
    services.analytics->OnRecord.AddListener([this](const engine::ServiceRecord& r) {
      if (r.kind == engine::ServiceRecord::Kind::Event) timeline.push_back("analytics " + r.name + Fields(r));
    });
    Kelvane::Core::SaveData::SetDaysSinceRegistration(DAYS);
    services.ads->Initialize();
    app.RunFrames(2);
    engine::GameObject& startUp = app.PersistentScene().CreateObject("Ads");
    startUp.AddComponent<AdManager>().InitializeAds();
    app.RunSeconds(0.6);  // both formats loaded (or failed)
    timeline.clear();
  }

  // Lines of the timeline that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : timeline)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }

  static std::string Fields(const engine::ServiceRecord& r) {
    std::string text;
    for (const auto& [key, value] : r.fields) {
      if (key == "ad_unit") continue;
      text += " " + key + "=";
      if (const auto* i = std::get_if<int64_t>(&value)) text += std::to_string(*i);
      else if (const auto* s = std::get_if<std::string>(&value)) text += *s;
      else if (const auto* b = std::get_if<bool>(&value)) text += *b ? "true" : "false";
      else text += std::to_string(std::get<double>(value));
    }
    return text;
  }
};
