#pragma once
#include "engine/core/handle.h"
#include "game/weapons/weapon.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Kelvane::Weapons {

class FirearmAnimator;

// The pistol, the assault rifle and the submachine guns: each shot also plays the model's own
// shot animation.
class Firearm : public Weapon {
 public:
  // Scene settings: the model's shot animation and its body.
  void SetAnimator(FirearmAnimator* animator);
  FirearmAnimator* GetAnimator() const { return _animator.Get(); }
  void SetBody(engine::SkinnedMeshRenderer* body);
  engine::SkinnedMeshRenderer* Body() const { return _body.Get(); }

  void Shoot() override;
  void Show() override;
  void Hide() override;

 private:
  engine::Handle<FirearmAnimator> _animator;
  engine::Handle<engine::SkinnedMeshRenderer> _body;
};

}  // namespace Kelvane::Weapons
