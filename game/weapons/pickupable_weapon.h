#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"
#include "game/gates/i_reward_zone.h"

namespace engine {
class RectMask;
class SphereCollider;
}  // namespace engine

namespace Kelvane::Weapons {

class Weapon;

// Something lying on the map that a fighter takes by walking into it: a weapon pick-up or the
// bomb. A free one is ready at entry; any other is a reward zone whose stay fills a mask over its
// sign and makes it ready when complete. Taken, it switches its trigger off and comes back
// `respawnDelay` seconds of level clock later.
class PickupableWeapon : public engine::Component, public Kelvane::Gates::IRewardZone {
  // Every frame step reads this and nothing else of the pick-up while it lies ready: the first
  // member, it shares a cache line with the component state the frame loop has just read.
  bool _isPickedUp = false;

 public:
  static constexpr float DEFAULT_RESPAWN_DELAY = 15.0f;

  // Scene settings.
  void SetTrigger(engine::SphereCollider* trigger);
  engine::SphereCollider* Trigger() const { return _trigger.Get(); }
  // Seconds of level clock from pick-up to respawn.
  void SetRespawnDelay(float seconds) { _respawnDelay = seconds; }
  float RespawnDelay() const { return _respawnDelay; }
  // Local position of this model under an attach point when a fighter wears it.
  void SetHandlePositionOffset(engine::Vector3 offset) { _handlePositionOffset = offset; }
  engine::Vector3 HandlePositionOffset() const { return _handlePositionOffset; }
  // The progress mask over the sign, and its top padding at the start and at the end of a stay.
  void SetViewMask(engine::RectMask* mask);
  engine::RectMask* ViewMask() const { return _viewMask.Get(); }
  void SetMaskValues(float minMaskValue, float maxMaskValue) {
    _minMaskValue = minMaskValue;
    _maxMaskValue = maxMaskValue;
  }
  float MinMaskValue() const { return _minMaskValue; }
  float MaxMaskValue() const { return _maxMaskValue; }
  void SetIsFree(bool isFree) { _isFree = isFree; }

  // The weapon this pick-up hands out: a weapon itself, none for the bomb.
  Kelvane::Weapons::Weapon* GetWeapon() const;
  // The stay is complete (or a free one was entered) and nobody has been handed the weapon yet.
  bool IsReadyForPickUp() const { return _isReadyForPickUp; }
  // Taken and waiting to respawn.
  bool IsPickedUp() const { return _isPickedUp; }
  // Level-clock time of the next respawn, set at pick-up.
  double ReSpawnTime() const { return _reSpawnTimer; }

  // IRewardZone
  bool IsFreeReward() const override { return _isFree; }
  void GetReward() override;
  void StartProcessGettingReward() override;
  void ProcessGettingReward(float normalizedTime) override;
  void StopProcessGettingReward() override;

  // Takes the pick-up: trigger off, picked up until the respawn time.
  virtual void PickUp();
  void NeedWaitingForPickUp();

  // Raised at pick-up and at respawn; the scene hangs its visual reactions on them.
  engine::Event<> OnPickUp;
  engine::Event<> OnSpawn;

  // Every created pick-up of the application, in its scene's order (all scenes mixed).
  static const std::vector<PickupableWeapon*>& Registered(engine::Application& app);

 protected:
  PickupableWeapon() = default;

  virtual void ReSpawn();
  void Created() override;
  void Destroyed() override;
  void FrameStep() override;

  void SetWeapon(Kelvane::Weapons::Weapon* weapon);
  // Whether a frame step has anything to do: waiting to respawn. Out of the frame steps otherwise.
  virtual bool HasFrameWork() const { return _isPickedUp; }
  // Call after any change that HasFrameWork reads.
  void UpdateFrameStepIdle() { SetFrameStepIdle(!HasFrameWork()); }

 private:
  void SetMaskTop(float top);

  engine::Handle<engine::SphereCollider> _trigger;
  float _respawnDelay = DEFAULT_RESPAWN_DELAY;
  engine::Vector3 _handlePositionOffset;
  engine::Handle<engine::RectMask> _viewMask;
  float _minMaskValue = 0;
  float _maxMaskValue = 0;
  bool _isFree = false;
  engine::Handle<Kelvane::Weapons::Weapon> _weapon;
  double _reSpawnTimer = 0;
  bool _isReadyForPickUp = false;
  engine::RegistryPlace<PickupableWeapon> _listed;
};

}  // namespace Kelvane::Weapons
