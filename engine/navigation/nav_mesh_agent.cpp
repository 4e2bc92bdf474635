/*
 * Keeps one agent's settings and hands everything that touches the mesh to the navigation system,
 * whose pointer is taken on enabling. Setters clamp and store first and notify afterwards, because
 * the system reads the values back from the agent. Before the first enabling there is no system:
 * moves are refused, and stored settings wait until the agent is placed.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

void NavMeshAgent::Enabled() {
  _system = &App().GetSystem<NavigationSystem>();
  _system->Register(*this);
}

void NavMeshAgent::Disabled() {
  if (_system) _system->Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  return _system && IsActiveAndEnabled() && _system->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (_system) _system->ResetPath(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
  _speed = std::max(speed, 0.0f);
  if (_system) _system->ParametersChanged(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  _acceleration = std::max(acceleration, 0.0f);
  if (_system) _system->ParametersChanged(*this);
}

// Needs no notification, since the system reads this distance from the agent each frame; 0, which
// negative input also gives, turns early arrival off.
void NavMeshAgent::SetStoppingDistance(float distance) { _stoppingDistance = std::max(distance, 0.0f); }

void NavMeshAgent::SetRadius(float radius) {
  _radius = std::max(radius, 0.01f);
  if (_system) _system->ParametersChanged(*this);
}

void NavMeshAgent::SetHeight(float height) {
  _height = std::max(height, 0.01f);
  if (_system) _system->ParametersChanged(*this);
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (_stopped == stopped) return;
  // Stored before the calls below, which work out the agent's effective speed from this flag: 0
  // while stopped.
  _stopped = stopped;
  if (!_system) return;
  if (stopped) _system->Halt(*this);
  else _system->ParametersChanged(*this);
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType type) {
  _avoidance = type;
  if (_system) _system->ParametersChanged(*this);
}

bool NavMeshAgent::PathPending() const { return _system && _system->PathPending(*this); }
bool NavMeshAgent::HasPath() const { return _system && _system->HasPath(*this); }
float NavMeshAgent::RemainingDistance() const { return _system ? _system->RemainingDistance(*this) : 0.0f; }
bool NavMeshAgent::RemainingDistanceAbove(float distance) const {
  return _system ? _system->RemainingDistanceAbove(*this, distance) : 0 > distance;
}
Vector3 NavMeshAgent::Velocity() const { return _system ? _system->Velocity(*this) : Vector3::Zero(); }
bool NavMeshAgent::Warp(Vector3 position) { return _system && _system->Warp(*this, position); }

}  // namespace engine
