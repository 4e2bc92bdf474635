#pragma once
#include "engine/core/handle.h"
#include "game/weapons/pickupable_weapon.h"

namespace Kelvane {
class CharacterInfo;
namespace Enemies {
class EnemiesHolder;
}
}  // namespace Kelvane

namespace Kelvane::Weapons {

class BombView;

// A pick-up that kills every living enemy of the scene at once, each kill credited to the player.
// Once ready (at entry when free, else after its stay) it asks for a rewarded advertisement,
// placed under the bomb's object name, and goes off only when that pays out. Fighters' weapon
// finders pass it by.
class Bomb : public PickupableWeapon {
 public:
  // Enough to kill any fighter in one hit.
  static constexpr float BOMB_DAMAGE = 100000000.0f;

  // Scene settings: the player credited with the kills, the scene's enemies and the flash.
  void SetPlayerCharacterInfo(const Kelvane::CharacterInfo* playerCharacterInfo);
  void SetEnemiesHolder(Kelvane::Enemies::EnemiesHolder* enemiesHolder);
  void SetView(BombView* view);
  const Kelvane::CharacterInfo* PlayerCharacterInfo() const { return _playerCharacterInfo.Get(); }
  Kelvane::Enemies::EnemiesHolder* EnemiesHolder() const { return _enemiesHolder.Get(); }
  BombView* View() const { return _view.Get(); }

  // The reward: taken, the flash, and a killing hit by the player on every living enemy.
  void PickUp() override;

 protected:
  void FrameStep() override;
  // Also once ready: its frame step asks for the advertisement.
  bool HasFrameWork() const override { return IsReadyForPickUp() || IsPickedUp(); }

 private:
  void TryPickUp();
  void GrantReward();

  engine::Handle<const Kelvane::CharacterInfo> _playerCharacterInfo;
  engine::Handle<Kelvane::Enemies::EnemiesHolder> _enemiesHolder;
  engine::Handle<BombView> _view;
};

}  // namespace Kelvane::Weapons
