#include "game/player/players_re_spawner.h"

namespace Kelvane::Player {

void PlayersReSpawner::Add(IReSpawnable* reSpawnable) {
  _reSpawnables.push_back(reSpawnable);
  reSpawnable->OnNeedReSpawn().Add(this, &PlayersReSpawner::ReSpawn);
}

// The list stays, but nothing subscribes again when enabled: later deaths go unanswered.
void PlayersReSpawner::Disabled() {
  for (IReSpawnable* r : _reSpawnables) r->OnNeedReSpawn().Remove(this, &PlayersReSpawner::ReSpawn);
}

void PlayersReSpawner::ReSpawn(IReSpawnable* reSpawnable) { StartRoutine(ReSpawnWithDelay(reSpawnable)); }

engine::Routine PlayersReSpawner::ReSpawnWithDelay(IReSpawnable* reSpawnable) {
  co_await engine::Seconds{RE_SPAWN_DELAY};
  reSpawnable->ReSpawn();
  OnRespawn.Raise();
}

}  // namespace Kelvane::Player
