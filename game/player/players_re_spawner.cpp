#include "game/player/players_re_spawner.h"

namespace Kelvane::Player {

void PlayersReSpawner::Add(IReSpawnable* reSpawnable) {
  if (!reSpawnable) return;
  _reSpawnables.emplace_back(reSpawnable);
  _needReSpawn += reSpawnable->OnNeedReSpawn().Connect(this, &PlayersReSpawner::ReSpawn);
}

// The list stays, but nothing subscribes again when enabled: later deaths go unanswered.
void PlayersReSpawner::Disabled() { _needReSpawn.Clear(); }

void PlayersReSpawner::ReSpawn(IReSpawnable* reSpawnable) {
  StartRoutine(ReSpawnWithDelay(engine::Handle<IReSpawnable>(reSpawnable)));
}

engine::Routine PlayersReSpawner::ReSpawnWithDelay(engine::Handle<IReSpawnable> reSpawnable) {
  co_await engine::Seconds{RE_SPAWN_DELAY};
  // A fighter destroyed during the wait has nothing to come back to.
  if (IReSpawnable* r = reSpawnable.Get()) {
    r->ReSpawn();
    OnRespawn.Raise();
  }
}

}  // namespace Kelvane::Player
