#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Kelvane {
class Leaderboard;
namespace Ads {
class MoneyMultiplierAd;
}
namespace Player {
class PlayerAdManager;
}
}  // namespace Kelvane

namespace content {

// The player's advertisement manager, beside the respawner on the player's object: an
// interstitial after every second respawn, and the "player_dead" report.
Kelvane::Player::PlayerAdManager& AddPlayerAdManager(engine::GameObject& player);
// The "x2 money" reward behind `button` (a button of the big end-of-match board): a tap asks for
// the advertisement; its reward multiplies the money and doubles the player's row on `leaderboard`.
Kelvane::Ads::MoneyMultiplierAd& AddMoneyMultiplierAd(engine::Button& button, Kelvane::Leaderboard& leaderboard);

}  // namespace content
