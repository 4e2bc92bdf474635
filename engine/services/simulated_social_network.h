#pragma once
#include <functional>
#include <vector>

#include "engine/services/simulated_service.h"
#include "engine/services/social_network.h"

namespace engine {

struct SimulatedSocialSettings {
  double initializeSeconds = 0.8;  // real seconds from Initialize to its completion
};

// A social-network app-event service that initialises after a delay and records app events.
class SimulatedSocialNetwork : public ISocialNetwork, public SimulatedService {
 public:
  SimulatedSocialNetwork(SimulatedSocialSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher);

  bool IsInitialized() const override { return _initialized; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name) override;

  int Activations() const { return _activations; }
  const std::vector<std::string>& AppEvents() const { return _appEvents; }
  int InitializeCalls() const { return _initializeCalls; }

 private:
  SimulatedSocialSettings _settings;
  std::vector<std::function<void()>> _waiting;
  std::vector<std::string> _appEvents;
  int _activations = 0;
  int _initializeCalls = 0;
  bool _initializing = false;
  bool _initialized = false;
};

}  // namespace engine
