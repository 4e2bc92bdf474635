#pragma once
#include "engine/core/event.h"

namespace Kelvane::Player {

// What the death interstitials listen to beside the player: the respawner
// (Kelvane::Player::PlayersReSpawner) tells after each respawn it carried out.
class IReSpawnNotifier {
 public:
  virtual ~IReSpawnNotifier() = default;
  virtual engine::EventSink<> OnReSpawned() = 0;
};

}  // namespace Kelvane::Player
