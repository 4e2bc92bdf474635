#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/player/i_re_spawnable.h"
#include "game/services/i_re_spawn_notifier.h"

namespace Kelvane::Player {

// Answers each death announcement of its registered fighters with a respawn one second later.
// Once disabled it answers no more: enabling it again does not subscribe it again.
class PlayersReSpawner : public engine::Component, public IReSpawnNotifier {
 public:
  static constexpr float RE_SPAWN_DELAY = 1.0f;  // seconds of game time

  void Add(IReSpawnable* reSpawnable);

  // Raised after each respawn it carried out.
  engine::Event<> OnRespawn;
  engine::EventSink<> OnReSpawned() override { return OnRespawn; }

 protected:
  void Disabled() override;

 private:
  void ReSpawn(IReSpawnable* reSpawnable);
  engine::Routine ReSpawnWithDelay(engine::Handle<IReSpawnable> reSpawnable);

  std::vector<engine::Handle<IReSpawnable>> _reSpawnables;
  // The handlers on the fighters' death announcements, from Add until disabled.
  engine::Connections _needReSpawn;
};

}  // namespace Kelvane::Player
