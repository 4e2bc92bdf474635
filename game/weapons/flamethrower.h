#pragma once
#include "engine/core/handle.h"
#include "game/weapons/weapon.h"

namespace engine {
class MeshRenderer;
}

namespace Kelvane::Weapons {

// The flamethrower: its shots are plain rounds; the flame is the attacker's effect.
class Flamethrower : public Weapon {
 public:
  // Scene setting: the model's body.
  void SetBody(engine::MeshRenderer* body);
  engine::MeshRenderer* Body() const { return _body.Get(); }

  void Show() override;
  void Hide() override;

 private:
  engine::Handle<engine::MeshRenderer> _body;
};

}  // namespace Kelvane::Weapons
