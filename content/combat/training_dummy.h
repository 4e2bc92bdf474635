#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Kelvane {
class CharacterInfo;
class EnemyHealth;
}  // namespace Kelvane

namespace engine {
class Collider;
}

namespace content {

// The owner of a target fighter that only stands and takes hits: it introduces its identity to
// its health and brings it back to full health a while after each death. While dead its body is
// out of the world, so detection volumes (the drones') see it leave and come back.
class TrainingDummy : public engine::Component {
 public:
  static constexpr float DEFAULT_RE_SPAWN_DELAY = 3.0f;  // seconds of game time

  void SetReSpawnDelay(float seconds) { _reSpawnDelay = seconds; }
  float ReSpawnDelay() const { return _reSpawnDelay; }

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void Dead();
  engine::Routine ReSpawnWithDelay(float delay);

  Kelvane::EnemyHealth* _health = nullptr;
  engine::Collider* _body = nullptr;
  float _reSpawnDelay = DEFAULT_RE_SPAWN_DELAY;
};

}  // namespace content
