#pragma once
#include "engine/core/event.h"
#include "engine/math/vector3.h"

namespace Kelvane {

// What the player earns by its own hits and kills (a hit by a damage dealer that is the player's
// character). Health hands it out at the two credit points of a hit.
class KillCredit {
 public:
  // A hit on a living target: a damage pop-up over it, for the damage truncated toward zero.
  static void CreditHit(engine::Vector3 targetPosition, float damage);
  // A kill: the money pop-up, the kill money into the wallet, and in the timed level a kill on
  // the player's leaderboard row (through OnTimerLevelKill).
  static void CreditKill(engine::Vector3 targetPosition);

  // The damage as the whole number a damage pop-up is asked for: truncated toward zero, and kept
  // within the integer range.
  static int DamageAmount(float damage);

  // Raised for every kill by the player while the timed level is the active scene, after the
  // kill money is paid. The leaderboard adds the kill to the player's row from it; it belongs to
  // the running application, so it outlives scene loads as that row does.
  static engine::Event<>& OnTimerLevelKill();
};

}  // namespace Kelvane
