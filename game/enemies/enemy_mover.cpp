/*
 * Drives a navigation agent on patrol: starts and stops it, picks random destinations on the mesh
 * and reports whether it is still on its way. Initialize has to come first, since the movement
 * methods do nothing without the agent it stores, and ResetPosition returns to the local position
 * it records.
 */
#include "game/enemies/enemy_mover.h"

#include "engine/core/application.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace Kelvane::Enemies {

void EnemyMover::Initialize(engine::NavMeshAgent* agent) {
  _agent.Reset(agent);
  _defaultPosition = GetTransform().LocalPosition();
}

void EnemyMover::StartMove() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  agent->SetEnabled(true);
  agent->SetStopped(false);
}

void EnemyMover::StopMove() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  agent->SetStopped(true);
  agent->SetEnabled(false);
}

void EnemyMover::ResetPosition() { GetTransform().SetLocalPosition(_defaultPosition); }

void EnemyMover::MoveToRandomPoint() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  // With the centre at x 20 and a radius of 10, x falls between 10 and 30.
  const engine::Vector3 point = App().GetRandom().InsideUnitSphere() * _patrolRadius + _patrolCenterPosition;
  if (auto hit = engine::NavMesh::SamplePosition(point, _patrolRadius, engine::ALL_AREAS))
    agent->SetDestination(hit->position);
}

bool EnemyMover::IsProcessMovement() const {
  const engine::NavMeshAgent* agent = _agent.Get();
  if (!agent || !agent->IsActiveAndEnabled()) return false;
  // A pending path counts as movement, so a new destination is not taken for reached before its
  // path exists.
  return agent->PathPending() || agent->RemainsFartherThan(_minRemainingDistance);
}

}  // namespace Kelvane::Enemies
