/*
 * Runs the pick-up's cycle: a completed reward makes it ready, PickUp takes it and sets the
 * respawn time, and FrameStep brings it back once that time has passed. Ready and picked up are
 * separate flags; PickUp leaves the ready one alone, and NeedWaitingForPickUp clears it. Each
 * change to either is followed by UpdateFrameStepIdle, which keeps the object in the frame steps
 * only while HasFrameWork says so.
 */
#include "game/weapons/pickupable_weapon.h"

#include "engine/core/application.h"
#include "engine/math/mathf.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/rect_mask.h"
#include "game/weapons/weapon.h"

namespace Kelvane::Weapons {

namespace {
using PickUpRegistry = engine::ComponentRegistry<PickupableWeapon>;
}  // namespace

const std::vector<PickupableWeapon*>& PickupableWeapon::Registered(engine::Application& app) {
  return app.State<PickUpRegistry>().Items();
}

void PickupableWeapon::Created() {
  _listed.Join(App().State<PickUpRegistry>(), *this);
  UpdateFrameStepIdle();
}

void PickupableWeapon::Destroyed() { _listed.Leave(); }

void PickupableWeapon::SetTrigger(engine::SphereCollider* trigger) { _trigger.Reset(trigger); }

void PickupableWeapon::SetViewMask(engine::RectMask* mask) { _viewMask.Reset(mask); }

Weapon* PickupableWeapon::GetWeapon() const { return _weapon.Get(); }

void PickupableWeapon::SetWeapon(Weapon* weapon) { _weapon.Reset(weapon); }

void PickupableWeapon::SetMaskTop(float top) {
  engine::RectMask* mask = _viewMask.Get();
  if (!mask) return;
  engine::RectMask::Padding padding = mask->GetPadding();
  padding.top = top;
  mask->SetPadding(padding);
}

void PickupableWeapon::StartProcessGettingReward() {
  if (!_isFree) SetMaskTop(_minMaskValue);
}

void PickupableWeapon::ProcessGettingReward(float normalizedTime) {
  if (_isFree) return;
  // Linear between the two mask values: from 40 to 0, a time of 0.25 gives a top padding of 30.
  // Times outside 0 to 1 stay at the nearer end.
  SetMaskTop(_minMaskValue + engine::Mathf::Clamp01(normalizedTime) * (_maxMaskValue - _minMaskValue));
}

void PickupableWeapon::StopProcessGettingReward() { SetMaskTop(_maxMaskValue); }

void PickupableWeapon::GetReward() {
  _isReadyForPickUp = true;
  UpdateFrameStepIdle();
}

void PickupableWeapon::NeedWaitingForPickUp() {
  _isReadyForPickUp = false;
  UpdateFrameStepIdle();
}

void PickupableWeapon::PickUp() {
  if (engine::SphereCollider* trigger = _trigger.Get()) trigger->SetEnabled(false);
  _isPickedUp = true;
  UpdateFrameStepIdle();
  // Set before OnPickUp is raised, so listeners can already read the respawn time: taken at 20
  // with a delay of 15, it is 35.
  _reSpawnTimer = App().GetTime().LevelTime() + _respawnDelay;
  OnPickUp.Raise();
}

void PickupableWeapon::ReSpawn() {
  if (engine::SphereCollider* trigger = _trigger.Get()) trigger->SetEnabled(true);
  OnSpawn.Raise();
}

void PickupableWeapon::FrameStep() {
  if (_isPickedUp && engine::Time::IsLater(App().GetTime().LevelTime(), _reSpawnTimer)) {
    ReSpawn();
    // Cleared after ReSpawn, so OnSpawn listeners still find IsPickedUp true. The idle update has
    // to follow, since HasFrameWork reads this flag.
    _isPickedUp = false;
    UpdateFrameStepIdle();
  }
}

}  // namespace Kelvane::Weapons
