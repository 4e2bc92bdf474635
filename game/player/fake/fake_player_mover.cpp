/*
 * Turns the bot's movement requests into calls on its navigation agent, held by a handle that
 * Initialize must set first. StartMove and StopMove switch the agent on and off; goals reach it
 * only while it is on. Without an agent the requests do nothing.
 */
#include "game/player/fake/fake_player_mover.h"

#include "engine/core/application.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace Kelvane::Player::Fake {

void FakePlayerMover::Initialize(engine::NavMeshAgent* agent) { _agent.Reset(agent); }

engine::NavMeshAgent* FakePlayerMover::Agent() const { return _agent.Get(); }

bool FakePlayerMover::IsProcessMovement() const {
  const engine::NavMeshAgent* agent = _agent.Get();
  if (!agent || !agent->IsActiveAndEnabled()) return false;
  // A path still being computed counts as moving; otherwise the moment after MoveTo could pass for
  // an arrival and the bot would wander off.
  if (agent->PathPending()) return true;
  return agent->RemainingDistanceAbove(_minRemainingDistance);
}

void FakePlayerMover::StartMove() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  agent->SetEnabled(true);
  agent->SetStopped(false);
}

void FakePlayerMover::StopMove() {
  engine::NavMeshAgent* agent = _agent.Get();
  if (!agent) return;
  agent->SetStopped(true);
  agent->SetEnabled(false);
}

// With the agent off the goal is dropped, not kept for later, so the caller must send it again
// after StartMove.
void FakePlayerMover::MoveTo(engine::Vector3 targetPosition) {
  if (engine::NavMeshAgent* agent = _agent.Get(); agent && agent->IsActiveAndEnabled())
    agent->SetDestination(targetPosition);
}

void FakePlayerMover::MoveToRandomPoint() { MoveTo(TryGetRandomPoint()); }

engine::Vector3 FakePlayerMover::TryGetRandomPoint() const {
  // With a radius of 10 the point lies up to 10 units from the centre and the mesh search reaches
  // 10 more, so the result can be up to 20 units away.
  const engine::Vector3 point = _movementCenter + App().GetRandom().InsideUnitSphere() * _movementRadius;
  if (auto hit = engine::NavMesh::SamplePosition(point, _movementRadius, engine::ALL_AREAS)) return hit->position;
  return _movementCenter;
}

}  // namespace Kelvane::Player::Fake
