#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Kelvane::Weapons {

class PickupableWeapon;
class Weapon;

// Finds the weapon pick-ups its fighter walks into: a free one is announced at entry, a paid one
// as soon as its stay has made it ready. Only the last paid pick-up entered is waited for;
// leaving it does not forget it. The bomb is passed by.
class WeaponFinder : public engine::Component {
 public:
  // The weapon found, and always true: it is to be taken off the map.
  engine::Event<Weapon*, bool> OnWeaponFound;

  // The paid pick-up waited for, or none.
  PickupableWeapon* CurrentWaitingWeapon() const { return _currentWaitingWeapon.Get(); }

 protected:
  // Out of the frame steps while it waits for nothing.
  void Created() override { SetFrameStepIdle(true); }
  void TriggerEntered(engine::Collider& other) override;
  void FrameStep() override;

 private:
  engine::Handle<PickupableWeapon> _currentWaitingWeapon;
};

}  // namespace Kelvane::Weapons
