#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector3.h"

namespace engine {
class NavMeshAgent;
}

namespace Kelvane::Player {

class PlayerGroupMemberTimerView;

// One follower of the player's group (a clone or a drone): steered by a navigation agent on its
// own object, it lives a limited time after it is handed out, shows the life left on its timer
// image, and when the life runs out it dies and tells its controller DISABLE_DELAY seconds later,
// which takes it back into the pool.
//
// States: pooled (inactive, IsDisabled) -> active (Enable) -> dying (Kill: IsDisabled, still
// shown) -> pooled (Disable, or the end of the delayed disable of KillAndDisable).
class PlayerGroupMember : public engine::Component {
 public:
  // Seconds between a death and the end of its death scene.
  static constexpr float DISABLE_DELAY = 1.0f;

  // Scene settings: seconds of life after each Enable, and the remaining path length (world
  // units) under which the member counts as arrived.
  void SetTimeToAutoDie(float seconds) { _timeToAutoDie = seconds; }
  float TimeToAutoDie() const { return _timeToAutoDie; }
  void SetMinMoveRemainingDistance(float distance) { _minMoveRemainingDistance = distance; }

  // Deactivates the member; called once per pooled member when its controller starts.
  void Initialize();
  // Hands the member out: full timer, life from 0, active at `spawnPosition`, agent moving. A
  // delayed disable still pending from the member's previous life is dropped.
  virtual void Enable(engine::Vector3 spawnPosition);
  // Back to the pool at once: hidden timer, agent off, at the world origin, inactive.
  virtual void Disable();
  // Dies now and leaves the scene DISABLE_DELAY seconds later; the caller takes it back into its
  // pool at once.
  void KillAndDisable();
  virtual void StartAttack() = 0;
  virtual void StopAttack() = 0;

  // The agent's destination, and its speed in world units per second.
  void MoveTo(engine::Vector3 position);
  void SetMoveSpeed(float speed);
  float GetMoveSpeed() const;

  // True while dead, dying or pooled.
  bool IsDisabled() const { return _isDisabled; }
  // Seconds lived since the last Enable.
  float CurrentLifeTime() const { return static_cast<float>(_currentLifeTime); }

  // DISABLE_DELAY seconds after the life ran out. Concrete members raise their own event, typed
  // by their class, instead.
  engine::Event<PlayerGroupMember&> OnAutoKill;

 protected:
  // Finds the timer view and the agent on the member's own object.
  void Created() override;
  // The life timer.
  void FrameStep() override;
  virtual void SendAutoKillEvent();
  // Marks the member dead and halts its agent; concrete members add their death effect.
  virtual void Kill();

  engine::NavMeshAgent* Agent = nullptr;

 private:
  void AutoKill();
  engine::Routine DisableWithDelay();
  engine::Routine SendAutoKillMessage();
  void StartMove();
  void StopMove();
  bool IsProcessMovement() const;

  float _timeToAutoDie = 30.0f;
  float _minMoveRemainingDistance = 0.5f;

  PlayerGroupMemberTimerView* _timerView = nullptr;
  double _currentLifeTime = 0;
  bool _isDisabled = true;
  engine::RoutineHandle _disableRoutine;
};

}  // namespace Kelvane::Player
