#include "game/player/player.h"

#include "engine/camera/camera.h"
#include "engine/physics/character_mover.h"
#include "game/camera/cameras_switcher.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/costume_template.h"
#include "game/player/ground_checker.h"
#include "game/player/player_aim.h"
#include "game/player/player_animator.h"
#include "game/player/player_audio_effects.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_input.h"
#include "game/player/player_jump.h"
#include "game/player/player_mover.h"
#include "game/player/players_re_spawner.h"
#include "game/services/ad_manager.h"

namespace Kelvane::Player {

void Player::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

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
  _jump = GetComponent<PlayerJump>();
  _aim = GetComponent<PlayerAim>();

  if (_reSpawner) _reSpawner->Add(this);
  if (_costumeHolder) {
    _costumeHolder->SpawnDefaultCostume();
    if (Costume* costume = _costumeHolder->CurrentCostume()) _animator = costume->Animator();
  }
  if (_mover) _mover->Initialize(_characterController, _animator);
  if (_health && _characterInfo) _health->Initialize(*_characterInfo);
  if (_input) _input->Initialize(_mainCamera);
  if (_aim) _aim->Initialize(_mainCamera);
  if (_jump) _jump->Initialize(_animator);
  if (_input) _input->EnableMoveInput();
}

void Player::Enabled() {
  if (_animator && _audioEffects)
    _animator->OnPlayFootstepSound.Add(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  if (_input) _input->OnJumpButtonClicked.Add(this, &Player::RequestJump);
  if (_health) _health->OnDead.Add(this, &Player::Dead);
}

void Player::Disabled() {
  if (_animator && _audioEffects)
    _animator->OnPlayFootstepSound.Remove(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  if (_input) _input->OnJumpButtonClicked.Remove(this, &Player::RequestJump);
  if (_health) _health->OnDead.Remove(this, &Player::Dead);
}

void Player::BeforeFirstFrame() {
  _spawnRotation = GetTransform().Rotation();
  _spawnPosition = GetTransform().Position();
}

void Player::FrameStep() {
  if (_isDead) return;
  if (_aim) _aim->GetTargetInAim();
  if (!_groundChecker || !_jump) return;
  if (_groundChecker->IsGrounded()) {
    _jump->TryJump(_isJumpRequested);
  } else {
    _jump->FreeFall();
    _isJumpRequested = false;
  }
  _jump->UseGravity();
  _groundChecker->CheckGround();
  if (_animator) _animator->IsJumpLandAnim(_groundChecker->IsGrounded());
  if (!_input || !_input->IsInputActive() || !_mover) return;
  const bool isAiming = _camerasSwitcher && !_camerasSwitcher->IsCameraReseted();
  _mover->ProcessMove(_input->GetMovementDirection(), _jump->GetJumpVector(), _input->GetJoystickDirectionNormalized(),
                      isAiming);
}

void Player::RequestJump() { _isJumpRequested = true; }

void Player::Dead() {
  _isDead = true;
  if (_animator) _animator->DeadAnim();
  if (_input) _input->DisableMoveInput();
  OnDead.Raise();
  _onNeedReSpawn.Raise(this);
}

void Player::ReSpawn() {
  GetTransform().SetPosition(_spawnPosition);
  GetTransform().SetRotation(_spawnRotation);
  // The mover must stand at the new place at once, not sweep there.
  if (_characterController) _characterController->SetPosition(_spawnPosition);
  if (_animator) _animator->Reset();
  if (_health) _health->Reset();
  StartRoutine(ReSpawnWithDelay());
}

engine::Routine Player::ReSpawnWithDelay() {
  if (_camerasSwitcher) _camerasSwitcher->FollowCamera();
  if (_mover) _mover->ForceReset();
  OnRespawn.Raise();
  co_await engine::Seconds{RE_SPAWN_DELAY};
  if (_isGiant) DisableGiantMod();
  if (_aim) _aim->Hide();
  if (_input) _input->HideAttackButton();
  _isDead = false;
  if (_input) _input->EnableMoveInput();
}

void Player::TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) {
  if (!costume || !_costumeHolder) return;
  if (costume == _costumeHolder->CurrentCostumeReference() && isGiantCostume == _isGiant) return;
  if (!costume->IsReward()) {
    ChangeCostume(costume, isGiantCostume);
    return;
  }
  std::string placement = std::string(isGiantCostume ? "giant costume = " : "costume = ") + costume->Name();
  engine::Handle<Player> self(this);
  AdManager::TryShowRewardedAd(placement, [self, costume, isGiantCostume] {
    if (Player* player = self.Get()) player->ChangeCostume(costume, isGiantCostume);
  });
}

void Player::ChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) {
  const int index = _animator ? _animator->GetCurrentLocomotionTypeIndex() : -1;
  _costumeHolder->SpawnCostume(costume);
  ChangeAnimator();
  if (!_isGiant && !isGiantCostume) {
    if (_animator) _animator->ChangeLocomotionType(index);
  } else if (!_isGiant && isGiantCostume) {
    EnableGiantMod();
  } else if (_isGiant && !isGiantCostume) {
    DisableGiantMod();
  }
  OnCostumeChanged.Raise(costume, isGiantCostume);
}

void Player::ChangeAnimator() {
  // The footstep handler moves with the animator, so disabling later removes it from the right one.
  if (_animator && _audioEffects && IsActiveAndEnabled())
    _animator->OnPlayFootstepSound.Remove(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
  Costume* costume = _costumeHolder->CurrentCostume();
  _animator = costume ? costume->Animator() : nullptr;
  if (_mover) _mover->Initialize(_characterController, _animator);
  if (_jump) _jump->Initialize(_animator);
  if (_animator && _audioEffects && IsActiveAndEnabled())
    _animator->OnPlayFootstepSound.Add(_audioEffects, &PlayerAudioEffects::PlayRandomFootStepSound);
}

void Player::EnableGiantMod() {
  if (_input) _input->ShowAttackButton();
  if (_camerasSwitcher) _camerasSwitcher->GiantCamera();
  _isGiant = true;
  GetTransform().SetLocalScale(engine::Vector3::One() * _giantScaleMultiplier);
  OnGiantModeChanged.Raise(true);
}

void Player::DisableGiantMod() {
  if (_camerasSwitcher) _camerasSwitcher->FollowCamera();
  if (_input) _input->HideAttackButton();
  _isGiant = false;
  GetTransform().SetLocalScale(engine::Vector3::One());
  OnGiantModeChanged.Raise(false);
}

}  // namespace Kelvane::Player
