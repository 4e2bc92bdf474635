/*
 * Attaches advertisement components to objects that already exist and connects the reward to its
 * button.
 */
#include "content/dressing/ads.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/match/leaderboard.h"
#include "game/services/money_multiplier_ad.h"
#include "game/services/player_ad_manager.h"

namespace content {

Kelvane::Player::PlayerAdManager& AddPlayerAdManager(engine::GameObject& player) {
  if (auto* existing = player.GetComponent<Kelvane::Player::PlayerAdManager>()) return *existing;
  return player.AddComponent<Kelvane::Player::PlayerAdManager>();
}

// Call this once per button: unlike AddPlayerAdManager it does not look for an existing component,
// so a second call adds another listener and one tap would trigger both.
Kelvane::Ads::MoneyMultiplierAd& AddMoneyMultiplierAd(engine::Button& button, Kelvane::Leaderboard& leaderboard) {
  auto& ad = button.Object().AddComponent<Kelvane::Ads::MoneyMultiplierAd>();
  ad.SetLeaderboard(&leaderboard);
  button.OnClick.Add(&ad, &Kelvane::Ads::MoneyMultiplierAd::AddMoneyForReward);
  return ad;
}

}  // namespace content
