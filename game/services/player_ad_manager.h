#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Kelvane::Player {

class IReSpawnNotifier;

// Sits beside the player's respawner: shows an interstitial after every second respawn of the
// level and reports each death ("player_dead") once the player is back.
class PlayerAdManager : public engine::Component {
 public:
  // Respawns of the player seen in this level.
  int ReSpawnCount() const { return _reSpawnCount; }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void OnRespawn();

  engine::Handle<IReSpawnNotifier> _reSpawner;
  int _reSpawnCount = 0;
};

}  // namespace Kelvane::Player
