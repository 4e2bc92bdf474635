/*
 * Finds or adds the player's stay timer, so calling it again returns the same component instead of
 * adding a second.
 */
#include "content/zones/reward_zone_timer.h"

#include "engine/core/game_object.h"
#include "game/gates/stay_in_reward_zone_timer.h"

namespace content {

Kelvane::Gates::StayInRewardZoneTimer& AddRewardZoneTimer(engine::GameObject& player) {
  if (auto* timer = player.GetComponent<Kelvane::Gates::StayInRewardZoneTimer>()) return *timer;
  return player.AddComponent<Kelvane::Gates::StayInRewardZoneTimer>();
}

}  // namespace content
