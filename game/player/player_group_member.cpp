/*
 * Runs one pooled follower's life: Enable starts it, FrameStep ages it, and death comes either
 * from the timer through AutoKill or from outside through KillAndDisable. Both deaths go through
 * Kill and then wait DISABLE_DELAY in a routine, which ends by raising the event in the first case
 * and by deactivating the object in the second. The two share _isDisabled, which halts the life
 * timer, and _disableRoutine tracks the pending delayed disable so that a new life or another kill
 * can cancel it.
 */
#include "game/player/player_group_member.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "game/player/player_group_member_timer_view.h"

namespace Kelvane::Player {

void PlayerGroupMember::Created() {
  _timerView = GetComponent<PlayerGroupMemberTimerView>();
  Agent = GetComponent<engine::NavMeshAgent>();
}

void PlayerGroupMember::Initialize() { Object().SetActive(false); }

void PlayerGroupMember::Enable(engine::Vector3 spawnPosition) {
  // A member taken back by KillAndDisable may be handed out again before its delayed disable
  // has run: that disable belongs to the previous life and must not end this one.
  StopRoutine(_disableRoutine);
  _disableRoutine = {};
  if (_timerView) {
    _timerView->UpdateView(1);
    _timerView->Show();
  }
  _currentLifeTime = 0;
  Object().SetActive(true);
  GetTransform().SetPosition(spawnPosition);
  // An agent switched off in the last life comes back on only once the member stands at the spawn
  // point.
  if (Agent) Agent->SetEnabled(true);
  StartMove();
  _isDisabled = false;
}

void PlayerGroupMember::Disable() {
  _isDisabled = true;
  if (_timerView) _timerView->Hide();
  if (IsProcessMovement()) StopMove();
  GetTransform().SetPosition(engine::Vector3::Zero());
  if (Agent) Agent->SetEnabled(false);
  Object().SetActive(false);
}

void PlayerGroupMember::KillAndDisable() {
  Kill();
  StopRoutine(_disableRoutine);
  // An object that is already inactive has nothing left to hide, so no routine is started and the
  // handle stays empty.
  _disableRoutine = Object().ActiveInHierarchy() ? StartRoutine(DisableWithDelay()) : engine::RoutineHandle{};
}

void PlayerGroupMember::MoveTo(engine::Vector3 position) {
  if (Agent) Agent->SetDestination(position);
}

void PlayerGroupMember::SetMoveSpeed(float speed) {
  if (Agent) Agent->SetSpeed(speed);
}

float PlayerGroupMember::GetMoveSpeed() const { return Agent ? Agent->Speed() : 0.0f; }

void PlayerGroupMember::FrameStep() {
  // A dying member is still active and keeps getting frames; this return stops it from ageing
  // further and starting AutoKill again.
  if (_isDisabled) return;
  _currentLifeTime += App().GetTime().DeltaSeconds();
  // Drains from full at the hand-out to empty at the end of the life.
  const double left = _timeToAutoDie - _currentLifeTime;
  // With a life of 30 s and 7.5 s lived, 22.5 / 30 fills 0.75 of the image; a life of 0 shows
  // empty instead of dividing by zero.
  const float fill = _timeToAutoDie == 0 ? 0.0f : engine::Mathf::Clamp01(static_cast<float>(left / _timeToAutoDie));
  if (_timerView) _timerView->UpdateView(fill);
  if (engine::Time::IsLater(_currentLifeTime, _timeToAutoDie)) AutoKill();
}

void PlayerGroupMember::SendAutoKillEvent() { OnAutoKill.Raise(*this); }

void PlayerGroupMember::Kill() {
  _isDisabled = true;
  if (IsProcessMovement()) StopMove();
}

void PlayerGroupMember::AutoKill() {
  Kill();
  StartRoutine(SendAutoKillMessage());
}

engine::Routine PlayerGroupMember::DisableWithDelay() {
  co_await engine::Seconds{DISABLE_DELAY};
  _disableRoutine = {};
  GetTransform().SetPosition(engine::Vector3::Zero());
  Object().SetActive(false);
}

engine::Routine PlayerGroupMember::SendAutoKillMessage() {
  co_await engine::Seconds{DISABLE_DELAY};
  SendAutoKillEvent();
}

void PlayerGroupMember::StartMove() {
  if (!Agent) return;
  Agent->SetEnabled(true);
  Agent->SetStopped(false);
}

void PlayerGroupMember::StopMove() {
  if (!Agent) return;
  Agent->SetStopped(true);
  Agent->SetEnabled(false);
}

bool PlayerGroupMember::IsProcessMovement() const {
  // A path still being computed counts as movement whatever distance remains; a missing or
  // switched-off agent counts as standing still.
  return Agent && Agent->IsEnabled() && (Agent->PathPending() || Agent->RemainsFartherThan(_minMoveRemainingDistance));
}

}  // namespace Kelvane::Player
