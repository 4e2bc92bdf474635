#include "game/weapons/bomb.h"

#include <vector>

#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/enemies/enemies_holder.h"
#include "game/services/ad_manager.h"
#include "game/weapons/bomb_view.h"

namespace Kelvane::Weapons {

void Bomb::SetPlayerCharacterInfo(const Kelvane::CharacterInfo* playerCharacterInfo) {
  _playerCharacterInfo.Reset(playerCharacterInfo);
}

void Bomb::SetEnemiesHolder(Kelvane::Enemies::EnemiesHolder* enemiesHolder) { _enemiesHolder.Reset(enemiesHolder); }

void Bomb::SetView(BombView* view) { _view.Reset(view); }

void Bomb::FrameStep() {
  if (IsReadyForPickUp()) TryPickUp();
  PickupableWeapon::FrameStep();
}

void Bomb::TryPickUp() {
  NeedWaitingForPickUp();
  // The advertisement may pay out after the scene that held the bomb is gone.
  engine::Handle<Bomb> self(this);
  ::AdManager::TryShowRewardedAd(Object().Name(), [self] {
    if (Bomb* bomb = self.Get()) bomb->GrantReward();
  });
}

void Bomb::GrantReward() {
  // A second reward for a bomb already gone off finds nothing to do.
  if (!IsPickedUp()) PickUp();
}

void Bomb::PickUp() {
  PickupableWeapon::PickUp();
  if (BombView* view = _view.Get()) view->Show();
  const Kelvane::CharacterInfo* player = _playerCharacterInfo.Get();
  Kelvane::Enemies::EnemiesHolder* holder = _enemiesHolder.Get();
  if (!player || !holder) return;
  for (Health* enemy : holder->GetLivesEnemies()) enemy->TryTakeDamage(*player, BOMB_DAMAGE);
}

}  // namespace Kelvane::Weapons
