#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class NavMeshAgent;
}

namespace Kelvane::Player::Fake {

// Walks a bot over the navigation mesh with its agent: to a goal, or to random points of its
// roaming area, a sphere round a centre (the world origin unless the scene says otherwise).
class FakePlayerMover : public engine::Component {
 public:
  static constexpr float DEFAULT_MIN_REMAINING_DISTANCE = 0.5f;  // world units
  static constexpr float DEFAULT_MOVEMENT_RADIUS = 10.0f;        // world units

  // Scene settings. A remaining path at or below the distance counts as arrived.
  void SetMinRemainingDistance(float distance) { _minRemainingDistance = distance; }
  float MinRemainingDistance() const { return _minRemainingDistance; }
  void SetMovementRadius(float radius) { _movementRadius = radius; }
  float MovementRadius() const { return _movementRadius; }
  void SetMovementCenter(engine::Vector3 center) { _movementCenter = center; }
  engine::Vector3 MovementCenter() const { return _movementCenter; }

  void Initialize(engine::NavMeshAgent* agent);
  engine::NavMeshAgent* Agent() const;

  // False with the agent off; true while its path is computed or longer than the arrival distance.
  bool IsProcessMovement() const;
  // The agent on and walking.
  void StartMove();
  // The agent halted and off (it drops its path).
  void StopMove();
  void MoveTo(engine::Vector3 targetPosition);
  void MoveToRandomPoint();
  // A mesh point near a random point of the roaming area, or the area's centre when none is near
  // (the world origin by default).
  engine::Vector3 TryGetRandomPoint() const;

 private:
  float _minRemainingDistance = DEFAULT_MIN_REMAINING_DISTANCE;
  float _movementRadius = DEFAULT_MOVEMENT_RADIUS;
  engine::Vector3 _movementCenter;
  engine::Handle<engine::NavMeshAgent> _agent;
};

}  // namespace Kelvane::Player::Fake
