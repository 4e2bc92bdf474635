#pragma once
#include <memory>
#include <optional>

#include "engine/services/date_time.h"
#include "engine/services/recording_log.h"
#include "engine/services/service_dispatcher.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_attribution.h"
#include "engine/services/simulated_consent.h"
#include "engine/services/simulated_event_analytics.h"
#include "engine/services/simulated_local_clock.h"
#include "engine/services/simulated_social_network.h"

namespace engine {

class Application;

// The outside services of a device without a network, installed together on one application:
// ad mediation, attribution, event analytics, social network, consent, the error log and the
// local clock. Settings not given keep their defaults.
class SimulatedServices {
 public:
  struct Settings {
    SimulatedAdSettings ads;
    SimulatedAttributionSettings attribution;
    SimulatedAnalyticsSettings analytics;
    SimulatedSocialSettings social;
    SimulatedConsentSettings consent;
    std::optional<DateTime> now;  // the clock's first reading; SimulatedLocalClock::DEFAULT_START otherwise
    ServiceDispatcher::Mode delivery = ServiceDispatcher::Mode::Frames;
  };

  // Creates the backends and sets them as the application's services.
  static SimulatedServices Install(Application& app, Settings settings);
  static SimulatedServices Install(Application& app) { return Install(app, Settings{}); }

  std::shared_ptr<ServiceDispatcher> dispatcher;
  std::shared_ptr<SimulatedAdMediation> ads;
  std::shared_ptr<SimulatedAttribution> attribution;
  std::shared_ptr<SimulatedEventAnalytics> analytics;
  std::shared_ptr<SimulatedSocialNetwork> social;
  std::shared_ptr<SimulatedConsent> consent;
  std::shared_ptr<RecordingLog> log;
  std::shared_ptr<SimulatedLocalClock> clock;
};

}  // namespace engine
