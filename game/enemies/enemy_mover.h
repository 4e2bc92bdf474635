#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class NavMeshAgent;
}

namespace Kelvane::Enemies {

// Walks the enemy's navigation agent to random points of the mesh within a radius of a fixed
// patrol centre, and brings the enemy back to where it stood at creation when it dies.
class EnemyMover : public engine::Component {
 public:
  static constexpr float DEFAULT_MIN_REMAINING_DISTANCE = 0.5f;  // world units
  static constexpr float DEFAULT_PATROL_RADIUS = 10.0f;          // world units

  // Scene settings. A destination closer than the minimum remaining distance counts as reached;
  // the patrol radius is also how far from a random point the mesh is searched.
  void SetMinRemainingDistance(float distance) { _minRemainingDistance = distance; }
  float MinRemainingDistance() const { return _minRemainingDistance; }
  void SetPatrolRadius(float radius) { _patrolRadius = radius; }
  float PatrolRadius() const { return _patrolRadius; }
  // World position of the patrol area's centre.
  void SetPatrolCenterPosition(engine::Vector3 center) { _patrolCenterPosition = center; }
  engine::Vector3 PatrolCenterPosition() const { return _patrolCenterPosition; }

  // Takes the agent and the current local position as the place to return to at death.
  void Initialize(engine::NavMeshAgent* agent);
  // Agent enabled and not stopped.
  void StartMove();
  // Agent stopped, then disabled.
  void StopMove();
  // Back to the local position taken at Initialize.
  void ResetPosition();
  // A random point within the patrol radius of the centre, snapped to the mesh within the same
  // radius, becomes the destination; when the mesh is farther away nothing happens.
  void MoveToRandomPoint();
  // The agent is enabled and still computing its path or farther than the minimum remaining
  // distance from its destination.
  bool IsProcessMovement() const;

  engine::Vector3 DefaultPosition() const { return _defaultPosition; }

 private:
  engine::Handle<engine::NavMeshAgent> _agent;
  engine::Vector3 _defaultPosition;
  engine::Vector3 _patrolCenterPosition;
  float _minRemainingDistance = DEFAULT_MIN_REMAINING_DISTANCE;
  float _patrolRadius = DEFAULT_PATROL_RADIUS;
};

}  // namespace Kelvane::Enemies
