#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/weapons/weapon_type.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleEffect;
class Transform;
}  // namespace engine

class Health;

namespace Kelvane {
class CharacterInfo;
class Damageable;
namespace Weapons {
class Weapon;
class WeaponFinder;
}  // namespace Weapons
}  // namespace Kelvane

namespace Kelvane::Player {

class PlayerAnimator;
class PlayerAudioEffects;

// The fighting of every human-shaped fighter: the player, its clones and the bots. It owns one
// hidden weapon model of each kind, hung on the attach points of the costume worn; takes the
// weapons its finder finds (or that it is handed), shows its own model of that kind and throws
// it away when the rounds run out; fires the weapon in hand at the weapon's interval while the
// attack is held, at the hit box its owner aims at; and, unarmed, strikes bare-handed with a
// cooldown after each blow that hits.
//
// Its owner aims (SetTarget) and starts and stops the attack. Targets, weapons, the animator and
// every scene setting are held through handles: a costume change destroys the old costume (its
// animator, possibly the aimed hit box) at the end of the frame, and nothing here reaches it
// afterwards.
class PlayerAttacker : public engine::Component {
 public:
  static constexpr int SMG_COUNT = 5;
  static constexpr int DEFAULT_UNARMED_DAMAGE = 10;
  static constexpr float DEFAULT_UNARMED_ATTACK_RADIUS = 10.0f;    // world units
  static constexpr float DEFAULT_UNARMED_ATTACK_COOLDOWN = 10.0f;  // seconds of game time
  // How far ahead of the fighter the blow's sphere is centred (world units).
  static constexpr float UNARMED_ATTACK_DISTANCE = 3.0f;

  // Scene settings. The finder is optional (clones have none).
  void SetWeaponFinder(Kelvane::Weapons::WeaponFinder* finder);
  Kelvane::Weapons::WeaponFinder* WeaponFinder() const { return _weaponFinder.Get(); }
  // The own models: pistol, assault rifle, flamethrower, and the submachine guns Smg1 ... Smg5.
  void SetPistol(Kelvane::Weapons::Weapon* pistol);
  void SetAssaultRifle(Kelvane::Weapons::Weapon* assaultRifle);
  void SetFlamethrower(Kelvane::Weapons::Weapon* flamethrower);
  void SetSmg(int index, Kelvane::Weapons::Weapon* smg);
  // The own model of that kind (Pistol for any value outside the list), or none.
  Kelvane::Weapons::Weapon* ModelOf(Kelvane::Weapons::WeaponType type) const;
  // Every own model set, pistol, assault rifle, flamethrower, then the submachine guns.
  engine::PoolVector<Kelvane::Weapons::Weapon*> OwnWeapons() const;
  // The muzzle effect, moved to the muzzle of the weapon in hand for each firearm shot.
  void SetShootingVisualEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* ShootingVisualEffect() const { return _shootingVisualEffect.Get(); }
  // The flame's object, active while the flamethrower fires.
  void SetFlamethrowEffect(engine::GameObject* effect);
  engine::GameObject* FlamethrowEffect() const { return _flamethrowEffect.Get(); }
  void SetUnarmedDamage(int damage) { _unarmedDamage = damage; }
  void SetUnarmedAttackRadius(float radius) { _unarmedAttackRadius = radius; }
  void SetUnarmedAttackCooldown(float seconds) { _unarmedAttackCooldown = seconds; }
  float UnarmedAttackCooldown() const { return _unarmedAttackCooldown; }
  void SetUnarmedAttackTargetLayers(uint32_t mask) { _unarmedAttackTargetLayers = mask; }
  // The image whose fill shows the remaining cooldown, and the attack button, not pressable
  // while the cooldown runs. The player's only.
  void SetUnarmedAttackCooldownView(engine::Image* view);
  engine::Image* UnarmedAttackCooldownView() const { return _unarmedAttackCooldownView.Get(); }
  void SetAttackButton(engine::Button* button);
  engine::Button* AttackButton() const { return _attackButton.Get(); }

  // The animator of the costume worn, the owner named as damage dealer, and the shot sounds
  // (none for clones and bots). Called at the owner's creation and after every costume change.
  void Initialize(PlayerAnimator* animator, const Kelvane::CharacterInfo* characterInfo,
                  PlayerAudioEffects* audioEffects);
  // Hangs the own models on the worn costume's attach points: the pistol on the first, the
  // assault rifle and the submachine guns on the second, the flamethrower on the third.
  void EquipWeapons(engine::Transform* pistolParent, engine::Transform* assaultRifleParent,
                    engine::Transform* flamethrowerParent);
  // Moves the own models under this object, so they survive the removal of the old costume.
  void DepriveWeapons();

  // Takes a weapon found or handed over: nothing while unarmed; the player asks for a rewarded
  // advertisement (placed as the kind's name) before a reward weapon; anyone else takes it at
  // once. With isPickedUp the pick-up on the map is taken too.
  void TrySetNewWeapon(Kelvane::Weapons::Weapon* newWeapon, bool isPickedUp);
  // The hit box aimed at, or none.
  void SetTarget(Kelvane::Damageable* target);
  Kelvane::Damageable* CurrentTarget() const { return _currentTarget.Get(); }
  void SetUnarmed() { _isUnarmed = true; }
  void SetArmed() { _isUnarmed = false; }
  // Keeps multiplier + 1: the factor on weapon damage.
  void SetDamageMultiplier(int multiplier) { _damageMultiplier = multiplier + 1; }
  int DamageMultiplier() const { return _damageMultiplier; }

  // With a weapon: fire from the next frame step on, every time more than the weapon's shooting
  // delay has passed. Unarmed and ready: the bare-handed blow's animation (the blow lands when
  // the animation says so). Without a weapon and not unarmed, nothing.
  void StartAttack();
  void StopAttack();
  // One shot now at the aimed hit box: its animation and effect, its damage, its round.
  void Shoot();
  // The shot's animation, sound and muzzle effect only.
  void FirearmShoot();
  // Bots' guaranteed hit: the weapon's damage times the multiplier, straight on a health.
  void ForceTryTakeDamage(Health* target);
  // Drops the weapon in hand without OnThrowWeapon, keeping the target; nothing without one.
  void TryForceThrowWeapon();
  // Ends the bare-handed cooldown at once.
  void DisableCooldown();

  bool IsUnarmed() const { return _isUnarmed; }
  bool IsHasWeapon() const { return CurrentWeapon() != nullptr; }
  // The own model in hand, or none.
  Kelvane::Weapons::Weapon* CurrentWeapon() const;
  // The kind and rounds of the weapon in hand (Pistol and 0 without one).
  Kelvane::Weapons::WeaponType CurrentWeaponType() const;
  int CurrentWeaponAmoCount() const;
  // Firing is on.
  bool IsAttacking() const { return _isOverTimeDamageWeapon; }
  // Seconds left of the bare-handed cooldown; above 0 while cooling down.
  float CurrentUnarmedAttackCooldown() const { return _currentUnarmedAttackCooldown; }

 protected:
  void Enabled() override;
  void Disabled() override;
  void FrameStep() override;

 private:
  void SetWeapon(Kelvane::Weapons::Weapon* newWeapon, bool isPickedUp);
  void ThrowWeapon();
  void UnarmedAttack();
  void ListenToAnimator();
  void StopListeningToAnimator();
  void ListenToFinder();
  void StopListeningToFinder();
  void SetAttackButtonPressable(bool pressable);
  // A model destroyed in hand (its costume went without DepriveWeapons) counts as thrown.
  void CheckWeaponLost();
  void Hang(Kelvane::Weapons::Weapon* model, engine::Transform* parent);

  // What the frame step reads comes first, beside the component state the frame loop has just
  // read: a crowd of bots then takes one or two cache lines each here.
  engine::Handle<Kelvane::Weapons::Weapon> _currentWeapon;
  float _currentUnarmedAttackCooldown = 0;
  float _overTimeDamageTimer = 0;
  float _unarmedAttackCooldown = DEFAULT_UNARMED_ATTACK_COOLDOWN;  // scene setting
  bool _isOverTimeDamageWeapon = false;
  // A weapon was put in hand and not thrown: tells a model destroyed in hand from no weapon.
  bool _isHoldingWeapon = false;

  // Scene settings.
  engine::Handle<Kelvane::Weapons::WeaponFinder> _weaponFinder;
  engine::Handle<Kelvane::Weapons::Weapon> _pistol;
  engine::Handle<Kelvane::Weapons::Weapon> _assaultRifle;
  engine::Handle<Kelvane::Weapons::Weapon> _flamethrower;
  std::array<engine::Handle<Kelvane::Weapons::Weapon>, SMG_COUNT> _smg;
  engine::Handle<engine::ParticleEffect> _shootingVisualEffect;
  engine::Handle<engine::GameObject> _flamethrowEffect;
  int _unarmedDamage = DEFAULT_UNARMED_DAMAGE;
  float _unarmedAttackRadius = DEFAULT_UNARMED_ATTACK_RADIUS;
  uint32_t _unarmedAttackTargetLayers = 0;
  engine::Handle<engine::Image> _unarmedAttackCooldownView;
  engine::Handle<engine::Button> _attackButton;

  // State.
  engine::Handle<PlayerAudioEffects> _audioEffects;
  engine::Handle<const Kelvane::CharacterInfo> _characterInfo;
  engine::Handle<Kelvane::Damageable> _currentTarget;
  engine::Handle<PlayerAnimator> _animator;
  int _damageMultiplier = 1;
  bool _isUnarmed = false;
  // What the handlers were added to, so they are removed from the same objects.
  engine::Handle<PlayerAnimator> _listenedAnimator;
  engine::Handle<Kelvane::Weapons::WeaponFinder> _listenedFinder;

 public:
  // A new weapon is in hand, shown and refilled.
  engine::Event<> OnPickUpWeapon;
  // The weapon in hand was hidden and none is in hand now.
  engine::Event<> OnThrowWeapon;
};

}  // namespace Kelvane::Player
