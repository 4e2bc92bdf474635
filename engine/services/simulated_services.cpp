/*
 * Creates the dispatcher first, since the backends take it in their constructors and share it,
 * then registers each service under its interface. The returned struct points to the same objects,
 * so its holder can change settings or read counters through the concrete types.
 */
#include "engine/services/simulated_services.h"

#include "engine/core/application.h"

namespace engine {

SimulatedServices SimulatedServices::Install(Application& app, Settings settings) {
  SimulatedServices s;
  s.dispatcher = ServiceDispatcher::Create(app, settings.delivery);
  s.ads = std::make_shared<SimulatedAdMediation>(settings.ads, s.dispatcher);
  s.attribution = std::make_shared<SimulatedAttribution>(settings.attribution, s.dispatcher);
  s.analytics = std::make_shared<SimulatedEventAnalytics>(settings.analytics, s.dispatcher);
  s.social = std::make_shared<SimulatedSocialNetwork>(settings.social, s.dispatcher);
  s.consent = std::make_shared<SimulatedConsent>(settings.consent, s.dispatcher);
  s.log = std::make_shared<RecordingLog>();
  s.clock =
      std::make_shared<SimulatedLocalClock>(settings.now.value_or(SimulatedLocalClock::DefaultStart()), app.GetTime());
  // The interface is named explicitly because lookup goes by it, as ILocalClock::Of does with
  // Service<ILocalClock>().
  app.SetService<IAdMediation>(s.ads);
  app.SetService<IAttribution>(s.attribution);
  app.SetService<IEventAnalytics>(s.analytics);
  app.SetService<ISocialNetwork>(s.social);
  app.SetService<IConsent>(s.consent);
  app.SetService<ILog>(s.log);
  app.SetService<ILocalClock>(s.clock);
  return s;
}

}  // namespace engine
