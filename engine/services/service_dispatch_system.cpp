/*
 * Holds only weak references to dispatchers, so being listed here keeps none alive; each frame
 * drops the expired ones, then advances the rest by the frame's unscaled time.
 */
#include "engine/services/service_dispatch_system.h"

#include "engine/core/application.h"
#include "engine/services/service_dispatcher.h"

namespace engine {

void ServiceDispatchSystem::Add(const std::shared_ptr<ServiceDispatcher>& dispatcher) {
  _dispatchers.push_back(dispatcher);
}

void ServiceDispatchSystem::FrameAdvance(float deltaTime) {
  (void)deltaTime;  // game time; services run on real time
  const double real = _app.GetTime().UnscaledDeltaTime();
  std::erase_if(_dispatchers, [](const auto& d) { return d.expired(); });
  for (auto& weak : _dispatchers)
    if (auto dispatcher = weak.lock()) dispatcher->Advance(real);
}

}  // namespace engine
