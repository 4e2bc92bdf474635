#pragma once
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/quaternion.h"
#include "game/player/i_costume_holder.h"
#include "game/player/i_re_spawnable.h"

namespace engine {
class Camera;
class CharacterMover;
}  // namespace engine

class PlayerHealth;

namespace Kelvane::Player::Clone {
class PlayerClonesController;
}

namespace Kelvane {
class GroundChecker;
class CharacterInfo;
namespace Camera {
class CamerasSwitcher;
}
}  // namespace Kelvane

namespace Kelvane::Player {

class PlayerAim;
class PlayerAnimator;
class PlayerAttacker;
class PlayerAudioEffects;
class IPlayerDrones;
class PlayerCostumeHolder;
class PlayerInput;
class PlayerInvisibility;
class PlayerJump;
class PlayerMover;
class PlayersReSpawner;

// The controller of the character the person steers: it wires the character's components to each
// other, runs its frame step (aim, jump and gravity, ground check, movement) and owns its modes:
// alive or dead, and giant.
class Player : public engine::Component, public engine::IInjectable, public ICostumeHolder, public IReSpawnable {
 public:
  static constexpr float RE_SPAWN_DELAY = 0.2f;  // seconds before control returns after a respawn

  void SetCamerasSwitcher(Kelvane::Camera::CamerasSwitcher* switcher) { _camerasSwitcher = switcher; }
  void SetGiantScaleMultiplier(float multiplier) { _giantScaleMultiplier = multiplier; }

  void Constructor(engine::Camera* mainCamera) { _mainCamera = mainCamera; }
  void Inject(const engine::Container& container) override;

  // IReSpawnable
  engine::EventSink<IReSpawnable*> OnNeedReSpawn() override { return _onNeedReSpawn; }
  void ReSpawn() override;
  // ICostumeHolder
  void TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) override;
  bool IsMain() const override { return true; }

  bool IsDead() const { return _isDead; }
  bool IsGiant() const { return _isGiant; }
  PlayerAnimator* Animator() const { return _animator; }

  // A respawn begins.
  engine::Event<> OnRespawn;
  // The player died.
  engine::Event<> OnDead;
  // The player's costume changed (the new template, and whether it is a giant costume).
  engine::Event<const CostumeTemplate*, bool> OnCostumeChanged;
  // Giant mode began (true) or ended (false).
  engine::Event<bool> OnGiantModeChanged;
  // Attack mode (a weapon in hand) began (true) or ended (false).
  engine::Event<bool> OnAttackModeChanged;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  void RequestJump();
  void StartAttack();
  void StopAttack();
  void EnableAttackMod();
  void DisableAttackMod();
  void EquipCostumeWeapons();
  void Dead();
  engine::Routine ReSpawnWithDelay();
  void ChangeCostume(const CostumeTemplate* costume, bool isGiantCostume);
  void ChangeAnimator();
  void EnableGiantMod();
  void DisableGiantMod();

  Kelvane::Camera::CamerasSwitcher* _camerasSwitcher = nullptr;
  float _giantScaleMultiplier = 3.0f;
  engine::Camera* _mainCamera = nullptr;

  engine::CharacterMover* _characterController = nullptr;
  PlayerCostumeHolder* _costumeHolder = nullptr;
  PlayerAudioEffects* _audioEffects = nullptr;
  GroundChecker* _groundChecker = nullptr;
  CharacterInfo* _characterInfo = nullptr;
  PlayersReSpawner* _reSpawner = nullptr;
  ::PlayerHealth* _health = nullptr;
  PlayerMover* _mover = nullptr;
  PlayerInput* _input = nullptr;
  PlayerInvisibility* _invisibility = nullptr;
  PlayerJump* _jump = nullptr;
  PlayerAim* _aim = nullptr;
  PlayerAttacker* _attacker = nullptr;
  Clone::PlayerClonesController* _clonesController = nullptr;
  IPlayerDrones* _dronesController = nullptr;
  PlayerAnimator* _animator = nullptr;

  engine::Event<IReSpawnable*> _onNeedReSpawn;
  engine::Quaternion _spawnRotation;
  engine::Vector3 _spawnPosition;
  bool _isJumpRequested = false;
  bool _isGiant = false;
  bool _isDead = false;
};

}  // namespace Kelvane::Player
