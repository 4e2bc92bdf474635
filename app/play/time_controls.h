#pragma once
#include <string>

namespace play {

// How fast the window's game runs against the wall clock: real time, slower or faster (`--speed`,
// fast-forward keys), as fast as the machine goes, paused, or one frame at a time. Each drawn
// frame asks for its plan: how many game steps of what length to run before drawing.
class TimeControls {
 public:
  // The speed that means "as fast as the machine goes", as `kelvane sim --speed 0` does.
  static constexpr double FASTEST = 0;
  // The fast-forward key's rounds, after the speed the run started with.
  static constexpr double FAST_FORWARD[] = {2, 4, 8, FASTEST};

  // `speed`: game seconds per wall second (1 real time, FASTEST as fast as it goes).
  // `fixedStep`: every step lasts 1 / fps, whatever the wall clock says.
  TimeControls(int fps, double speed, bool fixedStep);

  void TogglePause() { _paused = !_paused; }
  // While paused: the next frame runs one step of 1 / fps.
  void StepOneFrame() { _stepWanted = _paused; }
  // Real time (or the speed given) → ×2 → ×4 → ×8 → as fast as it goes → back.
  void CycleFastForward();

  bool Paused() const { return _paused; }
  double Speed() const { return _speed; }
  bool Fastest() const { return _speed == FASTEST; }
  // What the window shows about the clock: empty at the speed the run started with.
  std::string Label() const;

  struct Plan {
    int steps = 0;  // steps of `seconds` each before drawing
    double seconds = 0;
    bool untilBudget = false;  // as many steps as fit in the wall-clock budget (the fastest speed)
    bool paced = true;         // the loop waits out the frame period afterwards
    double periodScale = 1;    // times the frame period it waits
  };
  // `realSeconds`: wall time since the last frame began.
  Plan PlanFrame(double realSeconds);

 private:
  int _fps;
  double _startSpeed, _speed;
  bool _fixedStep;
  bool _paused = false, _stepWanted = false;
  int _fastForward = -1;  // index into FAST_FORWARD, -1 at the start speed
};

}  // namespace play
