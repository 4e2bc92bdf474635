#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

namespace Kelvane::Core {
class LevelTimer;
}

namespace content {

// What the timed level binds to the end of its timer besides stopping the player's movement:
// the match is over. Every fighter stops attacking (the attackers of the player, its clones and
// the bots, the bots' brains, the drones, the scripted enemies' attackers), every health takes
// no more hits, and no death interstitial is shown any more, so the big board that opens at the
// end shows the final figures and nothing covers it.
class MatchEnd : public engine::Component {
 public:
  void SetTimer(Kelvane::Core::LevelTimer* timer);
  bool IsOver() const { return _isOver; }
  // Every created match end of the application, in its scene's order (all scenes mixed).
  static const std::vector<MatchEnd*>& Registered(engine::Application& app);

 protected:
  void Created() override;
  void Destroyed() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void EndMatch();

  engine::Handle<Kelvane::Core::LevelTimer> _timer;
  engine::Handle<Kelvane::Core::LevelTimer> _subscribedTimer;
  bool _isOver = false;
  engine::RegistryPlace<MatchEnd> _listed;
};

}  // namespace content
