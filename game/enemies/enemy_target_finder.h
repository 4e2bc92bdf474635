#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

class Health;

namespace Kelvane::Enemies {

// The detection volume of a scripted enemy: a sphere trigger on the same object that lists the
// healths inside it, in order of entry. A listed health that dies is dropped at its death.
class EnemyTargetFinder : public engine::Component {
 public:
  // Volume on.
  void Enable();
  // Volume off and the list emptied.
  void Disable();

  bool IsHasTarget() const;
  // A uniformly random entry (index drawn from 0 to the count, exclusive); null without a target.
  Health* GetRandomTarget();
  // The listed healths, in order of entry (the same health twice if it entered twice).
  std::vector<Health*> Targets() const;

 protected:
  void Created() override;
  void TriggerEntered(engine::Collider& other) override;
  void TriggerLeft(engine::Collider& other) override;

 private:
  void RemoveDeadTarget();
  // Entries whose health was destroyed with its object read null: they are dropped before use.
  void DropDestroyed();

  engine::Handle<engine::SphereCollider> _collider;
  engine::PoolVector<engine::Handle<Health>> _targets;  // comes and goes with fighters: pooled
};

}  // namespace Kelvane::Enemies
