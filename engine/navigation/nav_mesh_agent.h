#pragma once
#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/navigation/obstacle_avoidance_type.h"

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh toward a destination, steering around other agents.
// While enabled it is placed on the mesh (at the nearest point to its object) and its object
// follows it each frame, before routines resume; moving the object by hand warps the agent there.
// Disabling it takes it off the mesh and drops its path.
class NavMeshAgent : public Component {
 public:
  // Heads for the nearest mesh point to `target`; false when the agent is not on the mesh or no
  // mesh point is near the target. The path is computed over the next updates (PathPending).
  bool SetDestination(Vector3 target);
  // The mesh point the agent heads for.
  Vector3 Destination() const { return _destination; }
  bool HasDestination() const { return _hasDestination; }
  // Drops the destination; the agent slows to a halt.
  void ResetPath();

  // World units per second.
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  // World units per second squared.
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration);
  // Degrees per second, for turning the object toward its motion.
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
  // The agent halts once this close to the end of its path.
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float distance);
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);

  // A stopped agent keeps its path but halts at once; unstopping resumes it.
  bool IsStopped() const { return _stopped; }
  void SetStopped(bool stopped);
  ObstacleAvoidanceType ObstacleAvoidance() const { return _avoidance; }
  void SetObstacleAvoidance(ObstacleAvoidanceType type);
  // Whether the agent turns its object toward its motion.
  bool UpdateRotation() const { return _updateRotation; }
  void SetUpdateRotation(bool update) { _updateRotation = update; }

  bool IsOnNavMesh() const { return _index >= 0; }
  // The path is still being computed.
  bool PathPending() const;
  bool HasPath() const;
  // Along the path to its end, in world units; 0 without a path.
  float RemainingDistance() const;
  // RemainingDistance() > distance, cheaper when the path is plainly longer.
  bool RemainingDistanceAbove(float distance) const;
  // World units per second.
  Vector3 Velocity() const;
  // Moves the agent to the nearest mesh point at once and keeps its destination; false off the mesh.
  bool Warp(Vector3 position);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  friend class NavigationSystem;

  NavigationSystem* _system = nullptr;
  Vector3 _destination;
  Vector3 _lastPosition;  // where the agent last put its object
  float _speed = 3.5f;
  float _acceleration = 8.0f;
  float _angularSpeed = 120.0f;
  float _stoppingDistance = 0;
  float _radius = 0.5f;
  float _height = 2.0f;
  float _appliedSpeed = -1;
  int _index = -1;
  ObstacleAvoidanceType _avoidance = ObstacleAvoidanceType::HighQuality;
  int _appliedAvoidance = -1;
  bool _hasDestination = false;
  bool _stopped = false;
  bool _arrived = false;
  bool _updateRotation = true;
};

}  // namespace engine
