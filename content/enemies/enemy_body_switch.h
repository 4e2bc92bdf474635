#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
}

namespace Kelvane::Enemies {
class Enemy;
}

namespace content {

// Keeps a scripted enemy's solid body collider in the world only while the enemy lives, so an
// enemy waiting for its spawner neither blocks anyone nor stands in detection volumes, and the
// navigation mesh built at load does not carve round it.
class EnemyBodySwitch : public engine::Component {
 public:
  // Scene setting: the collider on the enemy's root that fighters bump into and volumes detect.
  void SetBodyCollider(engine::Collider* collider);

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void Apply(Kelvane::Enemies::Enemy& enemy);

  engine::Handle<Kelvane::Enemies::Enemy> _enemy;
  engine::Handle<engine::Collider> _bodyCollider;
  bool _isListening = false;
};

}  // namespace content
