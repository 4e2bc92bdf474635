#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/gates/i_player_clones_creator.h"
#include "game/player/player_group_controller.h"

namespace engine {
class CharacterMover;
}

namespace Kelvane::Weapons {
class Weapon;
}

namespace Kelvane::Player {
class CostumeTemplate;
class PlayerAnimator;
class PlayerCostumeHolder;
}  // namespace Kelvane::Player

namespace Kelvane::Player::Clone {

class PlayerClone;
class PlayerClonePool;

// The player's clones: it hands them out of its pool (PlayerClonePool on the same object) when
// a gate adds or multiplies them, runs them around the player in the ring, dresses them as the
// player, arms them with the player's weapon kind in attack mode, and takes them back when they
// die. The first grant of each kind (add, multiply) is free; every later one takes its clones
// out of the pool and asks for a rewarded advertisement, and they join when the reward comes.
//
// A reward that never comes (nothing to show, the viewer left early) would keep its clones out
// of the pool for good. The ad front runs only the action of the last request, so once this
// controller asks for its next advertisement the earlier reward can no longer come: its clones
// go back to the pool just before that request, and the request may hand them out again.
class PlayerClonesController : public Kelvane::Player::PlayerGroupController, public IPlayerClonesCreator {
 public:
  static constexpr const char* ADD_CLONES_PLACEMENT = "add Clones";
  static constexpr const char* MULTIPLY_CLONES_PLACEMENT = "multiply Clones";

  // Called by the player before its first frame: its costume holder, its character mover (whose
  // speed the clones run at) and the animator of its costume. Pools every clone and makes the ring.
  void Initialize(Kelvane::Player::PlayerCostumeHolder* costumeHolder, engine::CharacterMover* characterController,
                  Kelvane::Player::PlayerAnimator* animator);
  // The player's costume changed: the animator whose locomotion the clones copy.
  void ChangeAnimator(Kelvane::Player::PlayerAnimator* animator);
  // Every clone puts on `costume`.
  void ChangeCostumes(const Kelvane::Player::CostumeTemplate* costume);

  // The player took up `weapon`: the clones take up the same kind, use locomotion type `index`,
  // face where the player faces and spread on the attack ring; clones added meanwhile do too.
  void EnableAttackMod(int locomotionTypeIndex, Kelvane::Weapons::Weapon* weapon);
  void DisableAttackMod();
  // In attack mode, every clone holding a weapon fires / stops firing.
  void StartAttack();
  void StopAttack();
  // Every living clone dies, with its death animation (it leaves the scene DISABLE_DELAY seconds
  // later) or at once. Dying clones are left to their own removal.
  void KillAll(bool isHasAnim);

  // IPlayerClonesCreator
  engine::EventSink<> OnCloneCreating() override { return _onCloneCreating; }
  void AddClones(int clonesCount) override;
  void MultiplyClones(int multiplier) override;

  // Living and dying clones, in the order they joined; clone i runs to place i of the ring.
  const std::vector<PlayerClone*>& Clones() const { return _clones; }
  int ClonesCount() const { return static_cast<int>(_clones.size()); }
  bool IsHasClones() const { return !_clones.empty(); }
  bool IsAttackMod() const { return _isAttackMod; }
  Kelvane::Weapons::Weapon* CurrentWeapon() const { return _currentWeapon.Get(); }
  PlayerClonePool* Pool() const { return _pool; }
  // Clones taken out of the pool for the reward asked for last, not yet joined.
  int ReservedClonesCount() const { return static_cast<int>(_reservedClones.size()); }

  // Clones joined the player: the grant's placement, how many, and whether an advertisement paid.
  engine::Event<const std::string&, int, bool> OnClonesJoined;
  // Clones were taken out of the pool for a rewarded advertisement: its placement, how many.
  engine::Event<const std::string&, int> OnClonesReserved;
  // Clones of a reward that can no longer come went back to the pool: how many.
  engine::Event<int> OnReservedClonesReturned;

 protected:
  void FrameStep() override;
  void AfterFrameSteps() override;

 private:
  // How many of `count` clones the pool can give.
  int GetFreeClonesCount(int count) const;
  void SpawnClonesForReward(std::vector<PlayerClone*> clones, bool isFirstSpawn);
  void JoinClones(const std::vector<PlayerClone*>& clones, const std::string& placement, bool isPaid);
  // The reward for reservation `id` came.
  void RewardReservation(uint64_t id);
  void ReturnReservedClones();
  void RemoveAndDisableClone(PlayerClone& clone);
  void RemoveClone(PlayerClone& clone);
  void MoveAroundPlayer(float characterVelocityMagnitude);
  void StopMove();

  std::vector<PlayerClone*> _clones;
  engine::Handle<Kelvane::Player::PlayerCostumeHolder> _costumeHolder;
  engine::Handle<engine::CharacterMover> _characterController;
  engine::Handle<Kelvane::Player::PlayerAnimator> _animator;
  PlayerClonePool* _pool = nullptr;
  engine::Handle<Kelvane::Weapons::Weapon> _currentWeapon;
  int _currentLocomotionTypeIndex = -1;
  bool _isFirstMultiplingClones = true;
  bool _isFirstAddingClones = true;
  bool _isAttackMod = false;
  std::string _currentPlacement;
  engine::Event<> _onCloneCreating;

  // The one reservation that may still be rewarded.
  std::vector<PlayerClone*> _reservedClones;
  std::string _reservedPlacement;
  uint64_t _reservationId = 0;
  bool _isReservationPending = false;
};

}  // namespace Kelvane::Player::Clone
