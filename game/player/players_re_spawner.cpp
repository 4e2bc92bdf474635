#include "game/player/players_re_spawner.h"

namespace Kelvane::Player {

void PlayersReSpawner::Add(IReSpawnable* reSpawnable) {
  if (!reSpawnable) return;
  _reSpawnables.emplace_back(reSpawnable);
  // Registered before the first enable, the fighter is subscribed by Enabled.
  if (_isListening) _needReSpawn += reSpawnable->OnNeedReSpawn().Connect(this, &PlayersReSpawner::ReSpawn);
}

// Listening follows the enabled state, so a respawner switched off and on again still answers.
void PlayersReSpawner::Enabled() {
  _isListening = true;
  for (const auto& handle : _reSpawnables)
    if (IReSpawnable* r = handle.Get()) _needReSpawn += r->OnNeedReSpawn().Connect(this, &PlayersReSpawner::ReSpawn);
}

void PlayersReSpawner::Disabled() {
  _isListening = false;
  _needReSpawn.Clear();
}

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
