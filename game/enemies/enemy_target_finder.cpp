#include "game/enemies/enemy_target_finder.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/health.h"

namespace Kelvane::Enemies {

// Each list entry holds one subscription to its health's OnDead, so a health listed twice is
// subscribed twice and both entries go at its death, one per call.

void EnemyTargetFinder::Created() { _collider.Reset(GetComponent<engine::SphereCollider>()); }

void EnemyTargetFinder::Enable() {
  if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(true);
}

void EnemyTargetFinder::Disable() {
  if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(false);
  for (const auto& entry : _targets)
    if (Health* health = entry.Get()) health->OnDead.Remove(this, &EnemyTargetFinder::RemoveDeadTarget);
  _targets.clear();
}

bool EnemyTargetFinder::IsHasTarget() const {
  return std::any_of(_targets.begin(), _targets.end(), [](const auto& entry) { return entry.Get() != nullptr; });
}

Health* EnemyTargetFinder::GetRandomTarget() {
  DropDestroyed();
  if (_targets.empty()) return nullptr;
  const int index = App().GetRandom().Range(0, static_cast<int>(_targets.size()));
  return _targets[static_cast<size_t>(index)].Get();
}

std::vector<Health*> EnemyTargetFinder::Targets() const {
  std::vector<Health*> result;
  for (const auto& entry : _targets)
    if (Health* health = entry.Get()) result.push_back(health);
  return result;
}

void EnemyTargetFinder::TriggerEntered(engine::Collider& other) {
  Health* health = other.Object().GetComponent<Health>();
  if (!health) return;
  _targets.emplace_back(health);
  health->OnDead.Add(this, &EnemyTargetFinder::RemoveDeadTarget);
}

void EnemyTargetFinder::TriggerLeft(engine::Collider& other) {
  Health* health = other.Object().GetComponent<Health>();
  if (!health) return;
  auto it =
      std::find_if(_targets.begin(), _targets.end(), [health](const auto& entry) { return entry.Get() == health; });
  if (it == _targets.end()) return;
  _targets.erase(it);
  // The entry's subscription goes with it, or every pass through the volume would leave one behind.
  health->OnDead.Remove(this, &EnemyTargetFinder::RemoveDeadTarget);
}

// A listed health died: the first entry at 0 or below goes, whatever negative health it ended with.
void EnemyTargetFinder::RemoveDeadTarget() {
  DropDestroyed();
  auto it = std::find_if(_targets.begin(), _targets.end(),
                         [](const auto& entry) { return entry.Get()->CurrentHealth() <= 0; });
  if (it == _targets.end()) return;
  Health* health = it->Get();
  health->OnDead.Remove(this, &EnemyTargetFinder::RemoveDeadTarget);
  _targets.erase(it);
}

void EnemyTargetFinder::DropDestroyed() {
  std::erase_if(_targets, [](const auto& entry) { return entry.Get() == nullptr; });
}

}  // namespace Kelvane::Enemies
