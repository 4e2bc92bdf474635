/*
 * Simulates a network that has to be initialised before it counts anything: earlier activations
 * and app events are recorded as calls but not kept for later. Initialize calls made during the
 * delay share one timer, and their handlers wait in _waiting until it fires.
 */
#include "engine/services/simulated_social_network.h"

namespace engine {

SimulatedSocialNetwork::SimulatedSocialNetwork(SimulatedSocialSettings settings,
                                               std::shared_ptr<ServiceDispatcher> dispatcher)
    : SimulatedService("social", std::move(dispatcher)), _settings(settings) {}

void SimulatedSocialNetwork::Initialize(std::function<void()> onInitialized) {
  Record(ServiceRecord::Kind::Call, "Initialize");
  ++_initializeCalls;
  if (_initialized) {
    DeliverCallback(0, "Initialized", {}, std::move(onInitialized));
    return;
  }
  _waiting.push_back(std::move(onInitialized));
  if (_initializing) return;
  _initializing = true;
  DeliverCallback(_settings.initializeSeconds, "Initialized", {}, [this] {
    _initializing = false;
    // Set before the handlers run, so one that logs an event or calls Initialize again finds the
    // service ready.
    _initialized = true;
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (auto& handler : waiting)
      if (handler) handler();
  });
}

void SimulatedSocialNetwork::ActivateApp() {
  Record(ServiceRecord::Kind::Call, "ActivateApp");
  if (_initialized) ++_activations;
}

void SimulatedSocialNetwork::LogAppEvent(const std::string& name) {
  Record(ServiceRecord::Kind::Call, "LogAppEvent", {{"event_name", name}});
  if (_initialized) _appEvents.push_back(name);
}

}  // namespace engine
