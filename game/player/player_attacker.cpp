/*
 * Fights for one character, with a weapon or with bare hands. A found weapon passes through
 * TrySetNewWeapon to SetWeapon, which shows the fighter's own model of that type instead of the
 * found object. StartAttack and StopAttack merely switch the firing on and off; FrameStep fires
 * whenever the weapon's delay has passed. A bare-handed blow lands when the animation event calls
 * UnarmedAttack. Links to other objects are handles, checked at each use because the object may
 * have gone.
 */
#include "game/player/player_attacker.h"

#include <limits>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/health.h"
#include "game/player/player_animator.h"
#include "game/player/player_audio_effects.h"
#include "game/services/ad_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_finder.h"

namespace Kelvane::Player {

using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponType;

// --- settings --------------------------------------------------------------------------------

void PlayerAttacker::SetWeaponFinder(Kelvane::Weapons::WeaponFinder* finder) {
  // The handler leaves the old finder before the new one is stored. A disabled fighter hooks
  // nothing yet; Enabled does it later.
  StopListeningToFinder();
  _weaponFinder.Reset(finder);
  if (IsActiveAndEnabled()) ListenToFinder();
}

void PlayerAttacker::SetPistol(Weapon* pistol) { _pistol.Reset(pistol); }
void PlayerAttacker::SetAssaultRifle(Weapon* assaultRifle) { _assaultRifle.Reset(assaultRifle); }
void PlayerAttacker::SetFlamethrower(Weapon* flamethrower) { _flamethrower.Reset(flamethrower); }

void PlayerAttacker::SetSmg(int index, Weapon* smg) {
  // An index outside 0 to SMG_COUNT - 1 is ignored without notice.
  if (index >= 0 && index < SMG_COUNT) _smg[static_cast<size_t>(index)].Reset(smg);
}

void PlayerAttacker::SetShootingVisualEffect(engine::ParticleEffect* effect) { _shootingVisualEffect.Reset(effect); }
void PlayerAttacker::SetFlamethrowEffect(engine::GameObject* effect) { _flamethrowEffect.Reset(effect); }
void PlayerAttacker::SetUnarmedAttackCooldownView(engine::Image* view) { _unarmedAttackCooldownView.Reset(view); }
void PlayerAttacker::SetAttackButton(engine::Button* button) { _attackButton.Reset(button); }
void PlayerAttacker::SetTarget(Kelvane::Damageable* target) { _currentTarget.Reset(target); }

// Smg1 to Smg5 use slots 0 to 4, so Smg3 gives _smg[2]. The pistol leaves the switch and takes the
// final return. The result is null when that model was not set or is gone.
Weapon* PlayerAttacker::ModelOf(WeaponType type) const {
  switch (type) {
    case WeaponType::AssaultRifle: return _assaultRifle.Get();
    case WeaponType::Flamethrower: return _flamethrower.Get();
    case WeaponType::Smg1: return _smg[0].Get();
    case WeaponType::Smg2: return _smg[1].Get();
    case WeaponType::Smg3: return _smg[2].Get();
    case WeaponType::Smg4: return _smg[3].Get();
    case WeaponType::Smg5: return _smg[4].Get();
    case WeaponType::Pistol: break;
  }
  return _pistol.Get();
}

// Leaves out models that are unset or gone, so callers need no null check.
engine::PoolVector<Weapon*> PlayerAttacker::OwnWeapons() const {
  engine::PoolVector<Weapon*> out;
  for (const auto* model : {&_pistol, &_assaultRifle, &_flamethrower})
    if (Weapon* w = model->Get()) out.push_back(w);
  for (const auto& smg : _smg)
    if (Weapon* w = smg.Get()) out.push_back(w);
  return out;
}

Weapon* PlayerAttacker::CurrentWeapon() const { return _currentWeapon.Get(); }

// Pistol is also the answer for empty hands; CurrentWeapon tells the two apart.
WeaponType PlayerAttacker::CurrentWeaponType() const {
  const Weapon* weapon = CurrentWeapon();
  return weapon ? weapon->Type() : WeaponType::Pistol;
}

int PlayerAttacker::CurrentWeaponAmoCount() const {
  const Weapon* weapon = CurrentWeapon();
  return weapon ? weapon->CurrentAmoCount() : 0;
}

// --- owner's set-up --------------------------------------------------------------------------

void PlayerAttacker::Initialize(PlayerAnimator* animator, const Kelvane::CharacterInfo* characterInfo,
                                PlayerAudioEffects* audioEffects) {
  // Runs at set-up and again for each new costume, so every step here has to bear repeating.
  _animator.Reset(animator);
  _characterInfo.Reset(characterInfo);
  _audioEffects.Reset(audioEffects);
  // Detached with its world pose kept, because FirearmShoot places the effect in world space at
  // each shot.
  if (engine::ParticleEffect* effect = _shootingVisualEffect.Get()) effect->GetTransform().SetParent(nullptr, true);
  ListenToAnimator();
}

// Writes the whole local pose, so nothing of the former parent's placement remains: the weapon's
// own offset, no rotation, scale one. Without a parent the model stays where it is.
void PlayerAttacker::Hang(Weapon* model, engine::Transform* parent) {
  if (!model || !parent) return;
  engine::Transform& t = model->GetTransform();
  t.SetParent(parent, false);
  t.SetLocalPosition(model->HandlePositionOffset());
  t.SetLocalRotation(engine::Quaternion::Identity());
  t.SetLocalScale(engine::Vector3::One());
}

void PlayerAttacker::EquipWeapons(engine::Transform* pistolParent, engine::Transform* assaultRifleParent,
                                  engine::Transform* flamethrowerParent) {
  Hang(_pistol.Get(), pistolParent);
  Hang(_assaultRifle.Get(), assaultRifleParent);
  // All the SMGs share the rifle's hand point.
  for (const auto& smg : _smg) Hang(smg.Get(), assaultRifleParent);
  Hang(_flamethrower.Get(), flamethrowerParent);
}

// Moves the models under the fighter itself with their world pose kept; EquipWeapons must follow
// to put them into the new costume's hands.
void PlayerAttacker::DepriveWeapons() {
  for (Weapon* model : OwnWeapons()) model->GetTransform().SetParent(&GetTransform(), true);
}

// --- handlers --------------------------------------------------------------------------------

void PlayerAttacker::Enabled() {
  ListenToFinder();
  ListenToAnimator();
}

void PlayerAttacker::Disabled() {
  StopListeningToFinder();
  StopListeningToAnimator();
}

// _listenedFinder records where the handler really hangs. Repeated calls therefore add it once,
// and removal reaches the right finder even after _weaponFinder has changed.
void PlayerAttacker::ListenToFinder() {
  Kelvane::Weapons::WeaponFinder* finder = _weaponFinder.Get();
  if (!finder || _listenedFinder == finder) return;
  StopListeningToFinder();
  finder->OnWeaponFound.Add(this, &PlayerAttacker::TrySetNewWeapon);
  _listenedFinder.Reset(finder);
}

void PlayerAttacker::StopListeningToFinder() {
  if (Kelvane::Weapons::WeaponFinder* finder = _listenedFinder.Get())
    finder->OnWeaponFound.Remove(this, &PlayerAttacker::TrySetNewWeapon);
  _listenedFinder.Reset();
}

// The blow is heard from the animator of the costume worn only: a replaced costume's animator
// lives on until the end of the frame and must not strike.
void PlayerAttacker::ListenToAnimator() {
  PlayerAnimator* animator = _animator.Get();
  if (_listenedAnimator == animator) return;
  // The old hook goes even when the new animator is null, so a fighter left without one hears no
  // more blows.
  StopListeningToAnimator();
  if (!animator) return;
  animator->OnUnarmedAttack.Add(this, &PlayerAttacker::UnarmedAttack);
  _listenedAnimator.Reset(animator);
}

void PlayerAttacker::StopListeningToAnimator() {
  if (PlayerAnimator* animator = _listenedAnimator.Get())
    animator->OnUnarmedAttack.Remove(this, &PlayerAttacker::UnarmedAttack);
  _listenedAnimator.Reset();
}

// --- weapons ---------------------------------------------------------------------------------

void PlayerAttacker::TrySetNewWeapon(Weapon* newWeapon, bool isPickedUp) {
  // A bare-handed fighter, such as the giant, leaves found weapons alone.
  if (!newWeapon || _isUnarmed) return;
  const Kelvane::CharacterInfo* info = _characterInfo.Get();
  // Only the main character is shown an ad for a reward weapon; other fighters get it at once.
  if (info && info->IsMain() && newWeapon->IsReward()) {
    // The reward may come after this fighter or the pick-up is gone.
    engine::Handle<PlayerAttacker> self(this);
    engine::Handle<Weapon> weapon(newWeapon);
    ::AdManager::TryShowRewardedAd(Kelvane::Weapons::WeaponTypeName(newWeapon->Type()), [self, weapon, isPickedUp] {
      if (PlayerAttacker* attacker = self.Get())
        if (Weapon* w = weapon.Get()) attacker->SetWeapon(w, isPickedUp);
    });
    return;
  }
  SetWeapon(newWeapon, isPickedUp);
}

void PlayerAttacker::SetWeapon(Weapon* newWeapon, bool isPickedUp) {
  // Settles a weapon that vanished from the hand first, so its throw event comes before the new
  // pick-up.
  CheckWeaponLost();
  if (isPickedUp) newWeapon->PickUp();
  if (Weapon* current = CurrentWeapon()) {
    // A second pistol found while holding one only adds ammunition: the model stays and no event
    // is raised. A different type throws the old weapon first, so listeners hear OnThrowWeapon and
    // then OnPickUpWeapon.
    if (current->Type() == newWeapon->Type()) {
      current->AddAmo();
      return;
    }
    ThrowWeapon();
  }
  Weapon* model = ModelOf(newWeapon->Type());
  if (!model) return;
  _currentWeapon.Reset(model);
  _isHoldingWeapon = true;
  model->Show();
  model->OnAmoEnd.Add(this, &PlayerAttacker::ThrowWeapon);
  OnPickUpWeapon.Raise();
}

void PlayerAttacker::ThrowWeapon() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon) return;
  // Must come while the weapon is still current: StopAttack needs it to clear the firing flag and
  // to know whether a flame has to be put out.
  if (_isOverTimeDamageWeapon) StopAttack();
  weapon->OnAmoEnd.Remove(this, &PlayerAttacker::ThrowWeapon);
  _currentTarget.Reset();
  weapon->Hide();
  _currentWeapon.Reset();
  _isHoldingWeapon = false;
  // Raised once the hand is empty, so a handler asking for CurrentWeapon gets null.
  OnThrowWeapon.Raise();
}

// Differs from ThrowWeapon in two points: no event is raised, so the caller has to end attack mode
// itself, and the current target is kept.
void PlayerAttacker::TryForceThrowWeapon() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon) return;
  if (_isOverTimeDamageWeapon) StopAttack();
  weapon->OnAmoEnd.Remove(this, &PlayerAttacker::ThrowWeapon);
  weapon->Hide();
  _currentWeapon.Reset();
  _isHoldingWeapon = false;
}

void PlayerAttacker::CheckWeaponLost() {
  // The flag outlives the handle: holding a weapon while CurrentWeapon is null means the model was
  // destroyed in the hand. The clean-up then matches ThrowWeapon but leaves out the calls on the
  // weapon itself.
  if (!_isHoldingWeapon || CurrentWeapon()) return;
  _isHoldingWeapon = false;
  _isOverTimeDamageWeapon = false;
  _overTimeDamageTimer = 0;
  // The lost weapon's type can no longer be asked, so the flame is switched off whatever it was.
  if (engine::GameObject* flame = _flamethrowEffect.Get()) flame->SetActive(false);
  _currentTarget.Reset();
  OnThrowWeapon.Raise();
}

// --- attack ----------------------------------------------------------------------------------

void PlayerAttacker::StartAttack() {
  CheckWeaponLost();
  if (_isUnarmed) {
    // The press only starts the animation; damage and cooldown wait for its event. During a
    // cooldown the press is dropped.
    if (!engine::Time::IsLater(_currentUnarmedAttackCooldown, 0))
      if (PlayerAnimator* animator = _animator.Get()) animator->UnarmedAttackAnim();
    return;
  }
  Weapon* weapon = CurrentWeapon();
  if (!weapon) return;
  if (weapon->Type() == WeaponType::Flamethrower)
    if (engine::GameObject* flame = _flamethrowEffect.Get()) flame->SetActive(true);
  // The first shot comes on the next frame step, whatever the interval.
  _overTimeDamageTimer = std::numeric_limits<float>::max();
  _isOverTimeDamageWeapon = true;
}

void PlayerAttacker::StopAttack() {
  // With no weapon only the timer is reset; the firing flag is left to the throw and lost-weapon
  // paths.
  if (Weapon* weapon = CurrentWeapon()) {
    _isOverTimeDamageWeapon = false;
    if (weapon->Type() == WeaponType::Flamethrower)
      if (engine::GameObject* flame = _flamethrowEffect.Get()) flame->SetActive(false);
  }
  _overTimeDamageTimer = 0;
}

void PlayerAttacker::FrameStep() {
  CheckWeaponLost();
  const double deltaTime = App().GetTime().DeltaSeconds();
  if (engine::Time::IsLater(_currentUnarmedAttackCooldown, 0)) {
    _currentUnarmedAttackCooldown -= deltaTime;
    // The fill is the share of the cooldown still to run: 0.5 left of 2 gives 0.25. A zero
    // cooldown is kept out of the division.
    const float fill = _unarmedAttackCooldown != 0
                           ? engine::Mathf::Clamp01(_currentUnarmedAttackCooldown / _unarmedAttackCooldown)
                           : 0.0f;
    if (engine::Image* view = _unarmedAttackCooldownView.Get()) view->SetFillAmount(fill);
    if (!engine::Time::IsLater(_currentUnarmedAttackCooldown, 0)) DisableCooldown();
  }
  if (_isOverTimeDamageWeapon) {
    _overTimeDamageTimer += deltaTime;
    const Weapon* weapon = CurrentWeapon();
    // At most one shot per step. With a delay of 0.1 and steps of 0.04 the timer reads 0.04, 0.08,
    // 0.12 and fires on the third; the extra 0.02 is not carried over.
    if (weapon && engine::Time::IsLater(_overTimeDamageTimer, weapon->ShootingDelay())) Shoot();
  }
}

void PlayerAttacker::Shoot() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon) return;
  // The flamethrower has no muzzle effect or shooting animation; its flame object was switched on
  // by StartAttack.
  if (weapon->Type() != WeaponType::Flamethrower) FirearmShoot();
  const Kelvane::CharacterInfo* info = _characterInfo.Get();
  // Multiplier 2 and weapon damage 10 deal 20. Without a target the shot still costs a round
  // below.
  if (Kelvane::Damageable* target = _currentTarget.Get(); target && info)
    target->TakeDamage(*info, static_cast<float>(_damageMultiplier * weapon->Damage()));
  // The hit may have set off handlers of its own; the round comes off the weapon still in hand.
  if (Weapon* inHand = CurrentWeapon()) inHand->Shoot();
  _overTimeDamageTimer = 0;
}

void PlayerAttacker::FirearmShoot() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon) return;
  if (PlayerAnimator* animator = _animator.Get()) {
    if (weapon->Type() == WeaponType::Pistol) animator->PistolShootAnim();
    else animator->AssaultRifleShootAnim();
  }
  if (PlayerAudioEffects* audio = _audioEffects.Get()) audio->PlayRandomShootSound();
  if (engine::ParticleEffect* effect = _shootingVisualEffect.Get()) {
    // The effect no longer hangs on the character, so it must be moved to the muzzle before it
    // plays.
    effect->GetTransform().SetPositionAndRotation(weapon->ShootingEffectPosition(), weapon->ShootingEffectRotation());
    effect->Play();
  }
}

// Deals one hit of the current weapon outside the firing loop: no round is spent, no effect is
// played, and the timer is untouched. Empty hands deal nothing.
void PlayerAttacker::ForceTryTakeDamage(Health* target) {
  const Weapon* weapon = CurrentWeapon();
  const Kelvane::CharacterInfo* info = _characterInfo.Get();
  if (!target || !weapon || !info) return;
  target->TryTakeDamage(*info, static_cast<float>(_damageMultiplier * weapon->Damage()));
}

// --- bare hands ------------------------------------------------------------------------------

void PlayerAttacker::UnarmedAttack() {
  // Called by the animation event, not by the button. A blow arriving during the cooldown is
  // ignored.
  if (engine::Time::IsLater(_currentUnarmedAttackCooldown, 0)) return;
  const engine::Transform& t = GetTransform();
  // The sphere is centred UNARMED_ATTACK_DISTANCE ahead of the fighter, along its forward
  // direction.
  const engine::Vector3 centre = t.Position() + t.Forward() * UNARMED_ATTACK_DISTANCE;
  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(centre, _unarmedAttackRadius, _unarmedAttackTargetLayers)) {
    // The first collider carrying a Damageable takes the whole blow and ends the search, in
    // whatever order the query returns them.
    Kelvane::Damageable* hitBox = collider->Object().GetComponent<Kelvane::Damageable>();
    if (!hitBox) continue;
    if (const Kelvane::CharacterInfo* info = _characterInfo.Get())
      hitBox->TakeDamage(*info, static_cast<float>(_unarmedDamage));
    // The cooldown starts only here, after a hit box was found; a blow that misses can be repeated
    // at once.
    _currentUnarmedAttackCooldown = _unarmedAttackCooldown;
    // Without a cooldown there is nothing to wait for, and nothing would make it pressable again.
    if (_currentUnarmedAttackCooldown > 0) SetAttackButtonPressable(false);
    return;
  }
}

// Ends the cooldown at its natural end, and early when the player dies or leaves giant mode. The
// button must be released here because UnarmedAttack locked it.
void PlayerAttacker::DisableCooldown() {
  if (engine::Image* view = _unarmedAttackCooldownView.Get()) view->SetFillAmount(0);
  _currentUnarmedAttackCooldown = 0;
  SetAttackButtonPressable(true);
}

void PlayerAttacker::SetAttackButtonPressable(bool pressable) {
  if (engine::Button* button = _attackButton.Get()) button->SetInteractable(pressable);
}

}  // namespace Kelvane::Player
