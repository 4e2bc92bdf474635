#include "game/drones/drones_target_finder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/combat/health.h"

namespace Kelvane::Drones {

// Each list entry holds one subscription to its health's OnDeadSendSelf, so a health listed twice
// is subscribed twice and both entries go at its death, one per call.

void DronesTargetFinder::SetPlayerHealth(Health* playerHealth) { _playerHealth.Reset(playerHealth); }

void DronesTargetFinder::TriggerEntered(engine::Collider& other) {
  Health* health = other.Object().GetComponent<Health>();
  if (!health || _playerHealth == health) return;
  DropDestroyed();
  if (_enemies.empty()) OnFindFirstTarget.Raise();
  health->OnDeadSendSelf.Add(this, &DronesTargetFinder::RemoveEnemy);
  _enemies.emplace_back(health);
}

void DronesTargetFinder::TriggerLeft(engine::Collider& other) {
  Health* health = other.Object().GetComponent<Health>();
  // Only a listed health leaves the list: one that died already went, and the player never came.
  if (!health || std::find(_enemies.begin(), _enemies.end(), health) == _enemies.end()) return;
  RemoveEnemy(*health);
}

void DronesTargetFinder::RemoveEnemy(Health& enemy) {
  enemy.OnDeadSendSelf.Remove(this, &DronesTargetFinder::RemoveEnemy);
  auto it = std::find(_enemies.begin(), _enemies.end(), &enemy);
  if (it != _enemies.end()) _enemies.erase(it);
  DropDestroyed();
  if (_enemies.empty()) OnEmpty.Raise();
}

void DronesTargetFinder::Disabled() {
  if (_enemies.empty()) return;
  // Over a copy: each removal changes the list, and the last raises OnEmpty once.
  const engine::PoolVector<engine::Handle<Health>> copy = _enemies;
  for (const auto& entry : copy)
    if (Health* health = entry.Get()) RemoveEnemy(*health);
  if (!_enemies.empty()) {
    _enemies.clear();
    OnEmpty.Raise();
  }
}

Health* DronesTargetFinder::GetNearbyTarget() {
  DropDestroyed();
  if (_enemies.empty()) return nullptr;
  const engine::Vector3 centre = GetTransform().Position();
  Health* best = _enemies.front().Get();
  float bestDistance = (best->GetTransform().Position() - centre).SqrMagnitude();
  for (size_t i = 1; i < _enemies.size(); ++i) {
    Health* health = _enemies[i].Get();
    const float distance = (health->GetTransform().Position() - centre).SqrMagnitude();
    // Strictly nearer only: ties keep the one that entered first.
    if (distance < bestDistance) {
      best = health;
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<Health*> DronesTargetFinder::Targets() const {
  std::vector<Health*> out;
  for (const auto& entry : _enemies)
    if (Health* health = entry.Get()) out.push_back(health);
  return out;
}

void DronesTargetFinder::DropDestroyed() {
  std::erase_if(_enemies, [](const auto& entry) { return entry.Get() == nullptr; });
}

}  // namespace Kelvane::Drones
