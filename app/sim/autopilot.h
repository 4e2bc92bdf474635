#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/sim/finger_driver.h"
#include "engine/core/handle.h"

class Health;
namespace engine {
class Application;
class GameObject;
}  // namespace engine
namespace Kelvane::Player {
class Player;
}

namespace sim {

class Trace;

// Walks the player to a named object the way a person would: by holding the joystick toward it,
// relative to where the camera looks, until the player stands within `arriveDistance` of it.
class Autopilot {
 public:
  static constexpr float DEFAULT_ARRIVE_DISTANCE = 1.5f;  // world units, measured on the ground plane

  Autopilot(engine::Application& app, FingerDriver& fingers, Trace& trace) : _app(app), _fingers(fingers), _trace(trace) {}

  // Starts walking to the named object; false when the scene has no such object.
  bool Goto(const std::string& objectName, float arriveDistance = DEFAULT_ARRIVE_DISTANCE);
  // Turns the view toward the nearest living fighter other than the player (or the named object)
  // for as long as it is on, the way a person drags the view to aim.
  void AimAt(const std::string& objectName);
  void StopAiming();
  bool IsAiming() const { return _aiming; }
  // Plays the levels as a person would: taps the level button of `level` in the menu, then in a
  // level puts on a free costume, fetches a free weapon, runs through the arena's free gates,
  // holds flags in the deathmatch, and hunts the nearest fighter by aiming and holding attack.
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
  engine::GameObject* FindObject(const std::string& name) const;
  engine::GameObject* AimTarget() const;
  // The scene's active player, remembered between frames.
  Kelvane::Player::Player* FindPlayer() const;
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
  mutable std::vector<Health*> _healths;  // scratch for AimTarget
};

}  // namespace sim
