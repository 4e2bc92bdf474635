#include "game/services/player_ad_manager.h"

#include <cmath>

#include "engine/core/application.h"
#include "game/core/save_data.h"
#include "game/player/players_re_spawner.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_events.h"

namespace Kelvane::Player {

void PlayerAdManager::Created() { _reSpawner.Reset(GetComponent<PlayersReSpawner>()); }

void PlayerAdManager::Enabled() {
  if (PlayersReSpawner* reSpawner = _reSpawner.Get()) reSpawner->OnRespawn.Add(this, &PlayerAdManager::OnRespawn);
}

void PlayerAdManager::Disabled() {
  if (PlayersReSpawner* reSpawner = _reSpawner.Get()) reSpawner->OnRespawn.Remove(this, &PlayerAdManager::OnRespawn);
}

void PlayerAdManager::OnRespawn() {
  ++_reSpawnCount;
  if (_reSpawnCount % 2 == 0) AdManager::TryShowInterstitial(false);
  // Asked for after the interstitial, whether or not one was shown.
  engine::Application& app = App();
  const int timeSpent = static_cast<int>(std::trunc(app.GetTime().LevelTime()));
  AnalyticEvents::PlayerDead(app.Scenes().ActiveSceneIndex(), timeSpent, Core::SaveData::DaysSinceRegistration());
}

}  // namespace Kelvane::Player
