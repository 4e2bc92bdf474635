#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/finger_driver.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace engine {
class Application;
class GameObject;
class Scene;
}  // namespace engine
namespace Kelvane::Player {
class Player;
}
namespace content {
class MatchEnd;
}

namespace Kelvane::Weapons {
class Bomb;
}

namespace sim {

class Trace;

// Walks the player to a named object the way a person would: by holding the joystick toward the
// next corner of its way over the navigation mesh, relative to where the camera looks, until the
// player stands within `arriveDistance` of it. A walk that makes no headway is planned anew, and
// given up (`goto_abandoned`, reason `stuck`) when that does not help either.
class Autopilot {
 public:
  static constexpr float DEFAULT_ARRIVE_DISTANCE = 1.5f;  // world units, measured on the ground plane
  // A walk is planned again this often (seconds of game time), or when its object moved this far.
  static constexpr double REPLAN_SECONDS = 1.0;
  static constexpr float REPLAN_MOVE = 1.0f;
  // Headway: the player must cover STUCK_DISTANCE within STUCK_SECONDS of walking; a walk that does
  // not is planned again, up to STUCK_REPLANS times, then given up, and its object left alone
  // for AVOID_SECONDS when the autopilot chooses what to do.
  static constexpr double STUCK_SECONDS = 1.5;
  static constexpr float STUCK_DISTANCE = 0.5f;
  static constexpr int STUCK_REPLANS = 2;
  static constexpr double AVOID_SECONDS = 20.0;

  Autopilot(engine::Application& app, FingerDriver& fingers, Trace& trace)
      : _app(app), _fingers(fingers), _trace(trace) {}

  // Starts walking to the named object; false when the scene has no such object.
  bool Goto(std::string_view objectName, float arriveDistance = DEFAULT_ARRIVE_DISTANCE);
  // Turns the view toward the nearest living fighter other than the player (or the named object)
  // for as long as it is on, the way a person drags the view to aim.
  void AimAt(const std::string& objectName);
  void StopAiming();
  bool IsAiming() const { return _aiming; }
  // Plays the levels as a person would: taps the level button of `level` in the menu, then in a
  // level puts on a free costume, fetches a free weapon, runs once through each of the level's
  // gates, takes the bomb while opponents live, takes and holds flags, and hunts the nearest
  // fighter by aiming and holding attack.
  // In another level it first goes back to the menu the way a person does (GoToMenu).
  void Play(int level);
  // Lets go of its controls and taps the level's "MainMenuButton" (after the timed level's end,
  // the big board's "BigBoardMenuButton") until the main menu is on; then waits there.
  void GoToMenu();
  bool IsPlaying() const { return _playLevel >= 0; }
  // The level it plays or is on its way to; 0 for the main menu, -1 before Play.
  int PlannedLevel() const { return _playLevel; }
  bool IsActive() const { return _target.has_value(); }
  // Per frame, before the application ticks: steers the stick. It leaves alone whatever control
  // the script holds (FingerDriver::HeldByScript) and picks it up again once the script lets go.
  void Step();
  // Writes `autopilot_yield` / `autopilot_resume` lines when the script's held controls changed.
  void NoteScriptHands();

 private:
  engine::GameObject* FindObject(std::string_view name) const;
  // FindObject(*_target), without a walk over the scene each frame of the walk.
  engine::GameObject* FindTarget();
  void StepWalk();
  void Plan(engine::Vector3 from, engine::Vector3 to);
  void EndWalk(const char* event, const char* reason);
  bool IsAvoided(std::string_view name) const;
  bool InFlagZone(const engine::GameObject& flag) const;
  bool TryTakeBomb();
  engine::GameObject* AimTarget() const;
  // The scene's active player, remembered between frames.
  Kelvane::Player::Player* FindPlayer() const;
  // The active scene's one T (its match end, its bomb), remembered between decisions: the one
  // found last stands while it lives, is active and belongs to the active scene. Otherwise the
  // first T of an active object of the scene in `registered` (a registry of T or of a base).
  template <class T, class R>
  T* FindOne(engine::Handle<T>& remembered, const std::vector<R*>& registered) const;
  void StepAim();
  void StepPlay();
  void Decide();
  bool TryGoto(const char* objectName, float distance);
  engine::GameObject* NearestFreeWeapon() const;
  engine::GameObject* FlagToTake() const;
  void HoldAttack(bool hold);
  void Navigate(int scene);
  void LetGo();
  bool TryTap(const char* control, const char* why);

  engine::Application& _app;
  FingerDriver& _fingers;
  Trace& _trace;
  std::optional<std::string> _target;
  std::string _targetSpare;  // the target's memory between walks
  float _arriveDistance = DEFAULT_ARRIVE_DISTANCE;
  double _startedAt = 0;
  bool _aiming = false;
  int _playLevel = -1;
  double _nextDecision = 0;
  int _sceneSeen = -1;
  bool _dressed = false;
  std::vector<std::string> _scriptHeld;
  std::vector<std::string> _gatesLeft;
  std::string _aimName;  // empty: the nearest fighter
  mutable engine::Handle<Kelvane::Player::Player> _player;
  mutable engine::Handle<content::MatchEnd> _matchEnd;
  mutable engine::Handle<Kelvane::Weapons::Bomb> _bomb;
  // The walk under way: corners of its way over the mesh (kept and reused), the next one to make
  // for, and when and to where it was planned.
  std::vector<engine::Vector3> _path;
  size_t _corner = 0;
  double _plannedAt = 0;
  engine::Vector3 _plannedTo;
  // Headway: where the player stood when the current check began, and when.
  engine::Vector3 _progressFrom;
  double _progressSince = 0;
  int _stuckReplans = 0;
  // Objects of walks given up as stuck, and the game time until which they are left alone.
  std::vector<std::pair<std::string, double>> _avoid;
  // Standing still on purpose (a stay on the bomb) until this game time.
  double _holdUntil = 0;
  bool _bombTried = false;
  // The active scene's objects named as the walk's object, in the scene's order, whatever their
  // state: kept while no object is renamed, objects made since (they come last) added as they come.
  struct NamedObjects {
    std::string name;
    const engine::Scene* scene = nullptr;
    uint64_t renames = 0;
    uint64_t lastSerial = 0;
    std::vector<engine::Handle<engine::GameObject>> objects;
  };
  NamedObjects _named;
};

}  // namespace sim
