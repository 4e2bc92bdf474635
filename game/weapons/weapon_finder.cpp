/*
 * Turns trigger contacts into OnWeaponFound, at once for a free pick-up and by polling a
 * remembered one in the frame step until it is ready.
 */
#include "game/weapons/weapon_finder.h"

#include "engine/physics/collider.h"
#include "game/weapons/bomb.h"
#include "game/weapons/pickupable_weapon.h"
#include "game/weapons/weapon.h"

namespace Kelvane::Weapons {

void WeaponFinder::TriggerEntered(engine::Collider& other) {
  engine::GameObject& object = other.Object();
  // Tested first, so an object with a Bomb is passed by even if it is a PickupableWeapon too.
  if (object.GetComponent<Bomb>()) return;
  PickupableWeapon* pickUp = object.GetComponent<PickupableWeapon>();
  if (!pickUp) return;
  if (pickUp->IsFreeReward()) {
    if (Weapon* weapon = pickUp->GetWeapon()) OnWeaponFound.Raise(weapon, true);
    return;
  }
  _currentWaitingWeapon.Reset(pickUp);
  SetFrameStepIdle(false);
}

void WeaponFinder::FrameStep() {
  PickupableWeapon* pickUp = _currentWaitingWeapon.Get();
  if (!pickUp) {
    // Nothing waited for (or the pick-up is gone) until the next one is entered.
    SetFrameStepIdle(true);
    return;
  }
  if (!pickUp->IsReadyForPickUp()) return;
  // This copy outlives the Reset below; reading it after the listeners ran skips a pick-up that is
  // gone by then.
  engine::Handle<PickupableWeapon> waited = _currentWaitingWeapon;
  if (Weapon* weapon = pickUp->GetWeapon()) OnWeaponFound.Raise(weapon, true);
  _currentWaitingWeapon.Reset();
  SetFrameStepIdle(true);
  if (PickupableWeapon* p = waited.Get()) p->NeedWaitingForPickUp();
}

}  // namespace Kelvane::Weapons
