#pragma once
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/player/player_group_member.h"

namespace engine {
class GameObject;
class ParticleEffect;
class Renderer;
class Transform;
}  // namespace engine

namespace Kelvane::Drones {

// A small follower of the player that fires bolts at the enemy its controller picks. Its bolts
// are for show; the controller deals the damage. While attacking it turns, level, toward its
// target, and its muzzle aims at the target's chest.
class Drone : public Kelvane::Player::PlayerGroupMember {
 public:
  // Height above a target's origin the muzzle aims at (world units).
  static constexpr float TARGET_AIM_HEIGHT = 1.0f;

  // Scene settings: the muzzle, the visible body (hidden at death) and the death burst.
  void SetProjectilePoint(engine::Transform* point);
  engine::Transform* ProjectilePoint() const;
  void SetBody(engine::Renderer* body);
  engine::Renderer* Body() const { return _body.Get(); }
  void SetDeadEffect(engine::ParticleEffect* effect);
  engine::ParticleEffect* DeadEffect() const { return _deadEffect.Get(); }

  void SetAttackTarget(engine::GameObject* target);
  engine::GameObject* CurrentAttackTarget() const { return _currentAttackTarget.Get(); }
  // Turns toward the target, while attacking and with a target.
  void LookAtTarget();
  // Shows the body.
  void Enable(engine::Vector3 spawnPosition) override;
  void Disable() override;
  void StartAttack() override;
  // Forgets the target.
  void StopAttack() override;
  bool IsAttack() const { return _isAttack; }
  engine::NavMeshAgent* GetAgent() const { return Agent; }

  // DISABLE_DELAY seconds after its life ran out.
  engine::Event<Drone&> OnAutoKill;

 protected:
  void SendAutoKillEvent() override;
  // Hides the body and plays the burst.
  void Kill() override;
  // The life timer, then the turn toward the target.
  void FrameStep() override;

 private:
  engine::Handle<engine::GameObject> _projectilePoint;
  engine::Handle<engine::Renderer> _body;
  engine::Handle<engine::ParticleEffect> _deadEffect;
  engine::Handle<engine::GameObject> _currentAttackTarget;
  bool _isAttack = false;
};

}  // namespace Kelvane::Drones
