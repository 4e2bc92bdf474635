#pragma once
#include <memory>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class Application;
class ServiceDispatcher;

// Advances the frames-mode service dispatchers by each frame's real (unscaled) time, so
// service latencies and advertisement display times run on while game time is frozen.
class ServiceDispatchSystem : public System {
 public:
  explicit ServiceDispatchSystem(Application& app) : _app(app) {}
  void Add(const std::shared_ptr<ServiceDispatcher>& dispatcher);
  int Order() const override { return SystemOrder::SERVICES; }
  void FrameAdvance(float deltaTime) override;

 private:
  Application& _app;
  std::vector<std::weak_ptr<ServiceDispatcher>> _dispatchers;
};

}  // namespace engine
