/*
 * Counts respawns and, on each one, may ask for an interstitial before sending the death report.
 * The notifier is looked up once, at creation, and the handler is attached to it only between
 * enabling and disabling.
 */
#include "game/services/player_ad_manager.h"

#include <cmath>

#include "engine/core/application.h"
#include "game/core/save_data.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_events.h"
#include "game/services/i_re_spawn_notifier.h"

namespace Kelvane::Player {

void PlayerAdManager::Created() { _reSpawner.Reset(GetComponent<IReSpawnNotifier>()); }

void PlayerAdManager::Enabled() {
  if (IReSpawnNotifier* reSpawner = _reSpawner.Get()) reSpawner->OnReSpawned().Add(this, &PlayerAdManager::OnRespawn);
}

void PlayerAdManager::Disabled() {
  if (IReSpawnNotifier* reSpawner = _reSpawner.Get())
    reSpawner->OnReSpawned().Remove(this, &PlayerAdManager::OnRespawn);
}

void PlayerAdManager::OnRespawn() {
  ++_reSpawnCount;
  // The count has already been raised, so respawns 2, 4 and 6 ask for an advertisement while 1, 3
  // and 5 do not.
  if (_reSpawnCount % 2 == 0) AdManager::TryShowInterstitial(false);
  // Asked for after the interstitial, whether or not one was shown.
  engine::Application& app = App();
  // The fraction is dropped, not rounded: a level time of 12.9 is reported as 12.
  const int timeSpent = static_cast<int>(std::trunc(app.GetTime().LevelTime()));
  AnalyticEvents::PlayerDead(app.Scenes().ActiveSceneIndex(), timeSpent, Core::SaveData::DaysSinceRegistration());
}

}  // namespace Kelvane::Player
