/*
 * Wires the character's components together and drives them through four flows. Created hands out
 * the camera and the worn costume's animator, and Enabled and Disabled hook and unhook the events
 * that call back here. FrameStep turns target, jump request and stick direction into one move. The
 * attacker's pick-up and throw events switch attack mode, while a costume change replaces the
 * animator wherever it was handed out and may enter or leave giant mode. Death stops the frame
 * step until the delayed half of the respawn clears _isDead.
 */
#include "game/player/player.h"

#include "engine/camera/camera.h"
#include "engine/physics/character_mover.h"
#include "game/camera/cameras_switcher.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/costume_template.h"
#include "game/player/ground_checker.h"
#include "game/player/i_player_drones.h"
#include "game/player/player_aim.h"
#include "game/player/player_animator.h"
#include "game/player/player_attacker.h"
#include "game/player/player_audio_effects.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_input.h"
#include "game/player/player_invisibility.h"
#include "game/player/player_jump.h"
#include "game/player/player_materials_changer.h"
#include "game/player/player_mover.h"
#include "game/player/players_re_spawner.h"
#include "game/services/ad_manager.h"
#include "game/weapons/weapon.h"

namespace Kelvane::Player {

void Player::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

// Gathers the sibling components, then sets them up. The camera is passed to input and aim as it
// stands at this moment, so Inject has to run first for them to get one.
void Player::Created() {
  _characterController = GetComponent<engine::CharacterMover>();
  _costumeHolder = GetComponent<PlayerCostumeHolder>();
  _audioEffects = GetComponent<PlayerAudioEffects>();
  _groundChecker = GetComponent<GroundChecker>();
  _characterInfo = GetComponent<CharacterInfo>();
  _reSpawner = GetComponent<PlayersReSpawner>();
  _health = GetComponent<::PlayerHealth>();
  _mover = GetComponent<PlayerMover>();
  _input = GetComponent<PlayerInput>();
  _invisibility = GetComponent<PlayerInvisibility>();
  _jump = GetComponent<PlayerJump>();
  _aim = GetComponent<PlayerAim>();
  _attacker = GetComponent<PlayerAttacker>();
  _clonesController = GetComponent<Clone::PlayerClonesController>();
  _dronesController = GetComponent<IPlayerDrones>();

  if (_reSpawner) _reSpawner->Add(this);
  if (_costumeHolder) {
    // The costume is spawned before the remaining set-up because it supplies the animator that the
    // mover, attacker and jump are given below.
    _costumeHolder->SpawnDefaultCostume();
    if (Costume* costume = _costumeHolder->CurrentCostume()) _animator = costume->Animator();
  }
  if (_invisibility) {
    _invisibility->Initialize(_health);
    if (Costume* costume = _costumeHolder ? _costumeHolder->CurrentCostume() : nullptr)
      _invisibility->SetMaterialsChanger(costume->MaterialsChanger());
  }
  if (_mover) _mover->Initialize(_characterController, _animator);
  if (_attacker) _attacker->Initialize(_animator, _characterInfo, _audioEffects);
  if (_health && _characterInfo) _health->Initialize(*_characterInfo);
  if (_input) _input->Initialize(_mainCamera);
  if (_aim) _aim->Initialize(_mainCamera);
  if (_jump) _jump->Initialize(_animator);
  EquipCostumeWeapons();
  if (_input) _input->EnableMoveInput();
}

// The hand points belong to the worn costume, so this must run again after a new costume is
// spawned. With no costume the weapon models stay where they are.
void Player::EquipCostumeWeapons() {
  Costume* costume = _costumeHolder ? _costumeHolder->CurrentCostume() : nullptr;
  if (_attacker && costume)
    _attacker->EquipWeapons(costume->PistolParent(), costume->AssaultRifleParent(), costume->FlamethrowerParent());
}

// The subscriptions follow the enabled state rather than the object's lifetime, so input, weapon
// and death events reach a disabled player no longer.
void Player::Enabled() {
  if (_animator && _audioEffects)
    _animator->OnPlayFootstepSound.Add(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  if (_attacker) {
    _attacker->OnPickUpWeapon.Add(this, &Player::EnableAttackMod);
    _attacker->OnThrowWeapon.Add(this, &Player::DisableAttackMod);
  }
  if (_input) {
    _input->OnJumpButtonClicked.Add(this, &Player::RequestJump);
    _input->OnAttackButtonDown.Add(this, &Player::StartAttack);
    _input->OnAttackButtonUp.Add(this, &Player::StopAttack);
  }
  if (_health) _health->OnDead.Add(this, &Player::Dead);
}

// Must mirror Enabled: a subscription added there needs its removal here with the same object and
// method, or the handler stays hooked while the player is disabled.
void Player::Disabled() {
  if (_animator && _audioEffects)
    _animator->OnPlayFootstepSound.Remove(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  if (_attacker) {
    _attacker->OnPickUpWeapon.Remove(this, &Player::EnableAttackMod);
    _attacker->OnThrowWeapon.Remove(this, &Player::DisableAttackMod);
  }
  if (_input) {
    _input->OnJumpButtonClicked.Remove(this, &Player::RequestJump);
    _input->OnAttackButtonDown.Remove(this, &Player::StartAttack);
    _input->OnAttackButtonUp.Remove(this, &Player::StopAttack);
  }
  if (_health) _health->OnDead.Remove(this, &Player::Dead);
}

// Runs after Created, so the clones receive the default costume's animator. The pose held at this
// moment is the one ReSpawn returns to.
void Player::BeforeFirstFrame() {
  if (_clonesController) _clonesController->Initialize(_costumeHolder, _characterController, _animator);
  if (_dronesController) _dronesController->Initialize(_characterInfo, _characterController);
  _spawnRotation = GetTransform().Rotation();
  _spawnPosition = GetTransform().Position();
}

// The jump branch reads the ground state before this step's CheckGround and the landing flag reads
// it after. Gravity is applied in between, so moving these calls changes which state each of them
// sees.
void Player::FrameStep() {
  if (_isDead) return;
  if (_aim) {
    Damageable* target = _aim->GetTargetInAim();
    // A null target is passed on as well: looking away from a hit box clears the attacker's
    // target, and shots fired then hit nobody.
    if (_attacker) _attacker->SetTarget(target);
  }
  if (!_groundChecker || !_jump) return;
  if (_groundChecker->IsGrounded()) {
    _jump->TryJump(_isJumpRequested);
  } else {
    _jump->FreeFall();
    // A press made in mid-air is forgotten, so the character does not jump by itself on landing.
    _isJumpRequested = false;
  }
  _jump->UseGravity();
  _groundChecker->CheckGround();
  if (_animator) _animator->IsJumpLandAnim(_groundChecker->IsGrounded());
  // Aim, gravity and the ground check have already run, so inactive input leaves out only the
  // move.
  if (!_input || !_input->IsInputActive() || !_mover) return;
  // The aiming way lasts until the view has blended back to the follow camera.
  const bool isAiming =
      (_attacker && _attacker->IsHasWeapon()) || (_camerasSwitcher && !_camerasSwitcher->IsCameraReseted());
  _mover->ProcessMove(_input->GetMovementDirection(), _jump->GetJumpVector(), _input->GetJoystickDirectionNormalized(),
                      isAiming);
}

// Just notes the press; the next frame step decides what becomes of it. Several presses between
// two steps count as one.
void Player::RequestJump() { _isJumpRequested = true; }

// Accepts a weapon in hand or the giant's bare hands. Otherwise the press is dropped before the
// multiplier or the clones are touched.
void Player::StartAttack() {
  if (!_attacker || (!_attacker->IsHasWeapon() && !_attacker->IsUnarmed())) return;
  const bool hasClones = _clonesController && _clonesController->IsHasClones();
  // The attacker keeps n + 1: 2 alone or with one clone, one more for each further clone.
  _attacker->SetDamageMultiplier(hasClones ? _clonesController->ClonesCount() : 1);
  _attacker->StartAttack();
  if (hasClones) _clonesController->StartAttack();
}

// A bare-handed blow is started once per press and has nothing to stop, so releasing the button
// matters only with a weapon in hand.
void Player::StopAttack() {
  if (!_attacker || !_attacker->IsHasWeapon()) return;
  _attacker->StopAttack();
  if (_clonesController && _clonesController->IsHasClones()) _clonesController->StopAttack();
}

// Reached from the attacker's OnPickUpWeapon, and called directly at the end of a respawn when a
// weapon is held.
void Player::EnableAttackMod() {
  if (_mover && _mainCamera) _mover->LookAtTargetForward(_mainCamera->GetTransform());
  Kelvane::Weapons::Weapon* weapon = _attacker ? _attacker->CurrentWeapon() : nullptr;
  // Gives PlayerAnimator's locomotion type: a pistol yields 0, while an Smg2, or no weapon at all,
  // yields 1.
  const int index = weapon && weapon->Type() == Kelvane::Weapons::WeaponType::Pistol ? 0 : 1;
  if (_animator) _animator->ChangeLocomotionType(index);
  if (_clonesController) _clonesController->EnableAttackMod(index, weapon);
  if (_aim) _aim->Show();
  if (_camerasSwitcher) _camerasSwitcher->AnimCamera();
  if (_input) _input->ShowAttackButton();
  OnAttackModeChanged.Raise(true);
}

// Reached from OnThrowWeapon, and called directly by EnableGiantMod. The -1 is the animator's
// unarmed locomotion type.
void Player::DisableAttackMod() {
  if (_aim) _aim->Hide();
  if (_animator) _animator->ChangeLocomotionType(-1);
  if (_clonesController) _clonesController->DisableAttackMod();
  if (_camerasSwitcher) _camerasSwitcher->FollowCamera();
  if (_input) _input->HideAttackButton();
  OnAttackModeChanged.Raise(false);
}

void Player::Dead() {
  // Set first, so that handlers raised further down already find the player dead.
  _isDead = true;
  if (_clonesController && _clonesController->IsHasClones()) _clonesController->KillAll(true);
  if (_dronesController && _dronesController->IsHasDrones()) _dronesController->KillAll(true);
  if (_attacker) {
    // Ends a running blow cooldown, so it does not carry over into the next life and the attack
    // button is pressable again.
    _attacker->DisableCooldown();
    // A forced throw raises no OnThrowWeapon: the aim camera, mark and button stay until the respawn.
    _attacker->TryForceThrowWeapon();
  }
  if (_animator) _animator->DeadAnim();
  if (_input) _input->DisableMoveInput();
  // Ends the clones' side of attack mode only; OnAttackModeChanged is not raised by a death.
  if (_clonesController) _clonesController->DisableAttackMod();
  OnDead.Raise();
  // Raised last, so that a listener calling ReSpawn from its handler finds the death complete.
  _onNeedReSpawn.Raise(this);
}

// The immediate half of a respawn: pose, animator and health. The player still counts as dead
// until ReSpawnWithDelay finishes.
void Player::ReSpawn() {
  GetTransform().SetPosition(_spawnPosition);
  GetTransform().SetRotation(_spawnRotation);
  // The mover must stand at the new place at once, not sweep there.
  if (_characterController) _characterController->SetPosition(_spawnPosition);
  // The rebind also drops the locomotion type; EnableAttackMod sets it again after the delay if a
  // weapon is held.
  if (_animator) _animator->Reset();
  if (_health) _health->Reset();
  StartRoutine(ReSpawnWithDelay());
}

engine::Routine Player::ReSpawnWithDelay() {
  if (_camerasSwitcher) _camerasSwitcher->FollowCamera();
  if (_mover) _mover->ForceReset();
  OnRespawn.Raise();
  co_await engine::Seconds{RE_SPAWN_DELAY};
  // Must precede the weapon check: leaving giant mode selects the follow camera and hides the
  // attack button, which EnableAttackMod then has to override for an armed player.
  if (_isGiant) DisableGiantMod();
  // Attack mode follows the weapon in hand, whatever came or went while dead.
  if (_attacker && _attacker->IsHasWeapon()) {
    EnableAttackMod();
  } else {
    if (_aim) _aim->Hide();
    if (_input) _input->HideAttackButton();
  }
  _isDead = false;
  if (_input) _input->EnableMoveInput();
}

// A request is ignored only when template and giant flag both match what is worn; the same
// template with the other flag goes through. Reward costumes are put on from the ad's callback
// instead of at once.
void Player::TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) {
  if (!costume || !_costumeHolder) return;
  if (costume == _costumeHolder->CurrentCostumeReference() && isGiantCostume == _isGiant) return;
  if (!costume->IsReward()) {
    ChangeCostume(costume, isGiantCostume);
    return;
  }
  std::string placement = std::string(isGiantCostume ? "giant costume = " : "costume = ") + costume->Name();
  // The callback may run after the player is gone; the handle then yields null and the change is
  // dropped. The template is captured as a plain pointer, so it has to outlive the ad.
  engine::Handle<Player> self(this);
  AdManager::TryShowRewardedAd(placement, [self, costume, isGiantCostume] {
    if (Player* player = self.Get()) player->ChangeCostume(costume, isGiantCostume);
  });
}

// Relies on TryChangeCostume having checked the template and the costume holder. The order
// matters: weapons off, new costume, new animator, weapons on, and giant mode last.
void Player::ChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) {
  // Read from the old animator before it is replaced. A player holding a rifle has 1 here, and the
  // new costume's animator is given the same 1 below.
  const int index = _animator ? _animator->GetCurrentLocomotionTypeIndex() : -1;
  // The weapon models leave the old costume first so that they survive it.
  if (_attacker) _attacker->DepriveWeapons();
  _costumeHolder->SpawnCostume(costume);
  ChangeAnimator();
  if (_invisibility) {
    Costume* worn = _costumeHolder->CurrentCostume();
    _invisibility->SetMaterialsChanger(worn ? worn->MaterialsChanger() : nullptr);
    // The new costume turns transparent too while an invisibility runs.
    if (_invisibility->IsInvisibility()) _invisibility->UpdateInvisibility();
  }
  EquipCostumeWeapons();
  if (_clonesController && _clonesController->IsHasClones()) _clonesController->ChangeCostumes(costume);
  // Changing from one giant costume to another matches none of the three branches, so scale,
  // camera and bare hands stay as they are.
  if (!_isGiant && !isGiantCostume) {
    if (_animator) _animator->ChangeLocomotionType(index);
  } else if (!_isGiant && isGiantCostume) {
    EnableGiantMod();
  } else if (_isGiant && !isGiantCostume) {
    DisableGiantMod();
  }
  OnCostumeChanged.Raise(costume, isGiantCostume);
}

// Needs the new costume to be spawned already. While the player is disabled no footstep handler is
// moved, because Enabled will hook whichever animator is current then.
void Player::ChangeAnimator() {
  // The footstep handler moves with the animator, so disabling later removes it from the right one.
  if (_animator && _audioEffects && IsActiveAndEnabled())
    _animator->OnPlayFootstepSound.Remove(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  Costume* costume = _costumeHolder->CurrentCostume();
  _animator = costume ? costume->Animator() : nullptr;
  // These components were given the old animator, so each must be handed the new one; the attacker
  // also moves its blow handler over.
  if (_mover) _mover->Initialize(_characterController, _animator);
  if (_attacker) _attacker->Initialize(_animator, _characterInfo, _audioEffects);
  if (_jump) _jump->Initialize(_animator);
  if (_clonesController) _clonesController->ChangeAnimator(_animator);
  if (_animator && _audioEffects && IsActiveAndEnabled())
    _animator->OnPlayFootstepSound.Add(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
}

void Player::EnableGiantMod() {
  // Clones vanish without their death scene; drones go with theirs.
  if (_clonesController && _clonesController->IsHasClones()) _clonesController->KillAll(false);
  if (_dronesController && _dronesController->IsHasDrones()) _dronesController->KillAll(true);
  if (_attacker && _attacker->IsHasWeapon()) {
    _attacker->TryForceThrowWeapon();
    // The forced throw raises no event, so attack mode is ended by hand. It hides the button and
    // selects the follow camera, hence the button and giant camera calls come after it.
    DisableAttackMod();
  }
  // The giant fights bare-handed.
  if (_attacker) _attacker->SetUnarmed();
  if (_input) _input->ShowAttackButton();
  if (_camerasSwitcher) _camerasSwitcher->GiantCamera();
  _isGiant = true;
  // The scale is replaced, not multiplied: the default 3 gives (3, 3, 3) however often this runs.
  GetTransform().SetLocalScale(engine::Vector3::One() * _giantScaleMultiplier);
  OnGiantModeChanged.Raise(true);
}

// Used when a normal costume replaces a giant one and when a dead giant respawns. The scale
// returns to one, not to a remembered value.
void Player::DisableGiantMod() {
  if (_camerasSwitcher) _camerasSwitcher->FollowCamera();
  if (_attacker) _attacker->DisableCooldown();
  if (_input) _input->HideAttackButton();
  _isGiant = false;
  if (_attacker) _attacker->SetArmed();
  GetTransform().SetLocalScale(engine::Vector3::One());
  OnGiantModeChanged.Raise(false);
}

}  // namespace Kelvane::Player
