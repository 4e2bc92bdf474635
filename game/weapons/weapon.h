#pragma once
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/weapons/pickupable_weapon.h"
#include "game/weapons/weapon_type.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Kelvane::Weapons {

// A weapon: lying on the map as a pick-up, or as one of a fighter's own hidden models, shown
// while the fighter holds a weapon of its kind. The settings mean the same in both roles; the
// attacker reads them from the model it shows, and a model's ammunition is its own.
class Weapon : public PickupableWeapon {
 public:
  static constexpr int DEFAULT_START_AMO_COUNT = 30;

  // Scene settings.
  void SetType(WeaponType type) { _type = type; }
  void SetStartAmoCount(int count) { _startAmoCount = count; }
  int StartAmoCount() const { return _startAmoCount; }
  // The muzzle, where the shot effect is placed.
  void SetShootingEffectPoint(engine::Transform* point);
  // Seconds between shots while firing.
  void SetShootingDelay(float seconds) { _shootingDelay = seconds; }
  // Damage per shot, before the attacker's multiplier.
  void SetDamage(int damage) { _damage = damage; }
  // The player must watch a rewarded advertisement to take it.
  void SetIsReward(bool isReward) { _isReward = isReward; }

  WeaponType Type() const { return _type; }
  int Damage() const { return _damage; }
  float ShootingDelay() const { return _shootingDelay; }
  bool IsReward() const { return _isReward; }
  int CurrentAmoCount() const { return _currentAmoCount; }
  // World pose of the muzzle; the weapon's own pose without one.
  engine::Vector3 ShootingEffectPosition() const;
  engine::Quaternion ShootingEffectRotation() const;

  // One shot's bookkeeping: a round less, OnShoot, and OnAmoEnd when none is left.
  virtual void Shoot();
  // Full ammunition.
  void AddAmo() { _currentAmoCount = _startAmoCount; }
  // Visible with full ammunition / invisible.
  virtual void Show() = 0;
  virtual void Hide() = 0;

  // The model on the map vanishes, then the pick-up is taken.
  void PickUp() override;

  engine::Event<> OnShoot;
  // Raised by the shot that leaves 0 or fewer rounds.
  engine::Event<> OnAmoEnd;

 protected:
  Weapon();

  // Visible again with full ammunition, then the pick-up is back.
  void ReSpawn() override;

 private:
  const engine::Transform* EffectPoint() const;

  WeaponType _type = WeaponType::Pistol;
  int _startAmoCount = DEFAULT_START_AMO_COUNT;
  engine::Handle<engine::GameObject> _shootingEffectPoint;
  float _shootingDelay = 0;
  int _damage = 1;
  bool _isReward = false;
  int _currentAmoCount = 0;
};

}  // namespace Kelvane::Weapons
