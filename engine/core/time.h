#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// Game and real time of the running application. Frame time = real frame time × time scale.
//
// Time is kept in whole ticks of 1/72000 s, a step that divides the usual frame rates (30, 60, 90,
// 120, 144 fps) and the physics step exactly: 60 frames of 1/60 s are exactly one second, however
// long the run. Compare times with IsLater, which compares ticks, so that a "later than" timer
// fires on the frame it should and not one early through a rounding of the last bit.
class Time {
 public:
  static constexpr int64_t TICKS_PER_SECOND = 72000;
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr int64_t FIXED_DELTA_TICKS = TICKS_PER_SECOND / 50;
  // Longest frame the game sees, so a stall does not become one huge step.
  static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

  // Seconds as the nearest whole tick; "never" (a huge or infinite span) saturates.
  static int64_t ToTicks(double seconds) {
    const double ticks = seconds * static_cast<double>(TICKS_PER_SECOND);
    if (!(ticks < 9.0e18)) return INT64_MAX;
    if (!(ticks > -9.0e18)) return INT64_MIN;
    return std::llround(ticks);
  }
  static double ToSeconds(int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(TICKS_PER_SECOND); }
  // `time` is later than `mark` by at least one tick (both in seconds). Times read from this
  // clock, plus or minus settings of a few seconds, compare exactly.
  static bool IsLater(double time, double mark) { return ToTicks(time) > ToTicks(mark); }

  // Seconds of game time since the previous frame (the fixed step inside physics steps).
  float DeltaTime() const { return static_cast<float>(DeltaSeconds()); }
  // The same in double precision: sums of it over many frames stay on the tick grid.
  double DeltaSeconds() const { return _inPhysicsStep ? ToSeconds(FIXED_DELTA_TICKS) : ToSeconds(_deltaTicks); }
  float UnscaledDeltaTime() const { return static_cast<float>(ToSeconds(_unscaledDeltaTicks)); }
  // Seconds of game time since the application started.
  double GameTime() const { return ToSeconds(_gameTicks); }
  // Seconds of game time since the current scene was loaded (the level clock).
  double LevelTime() const { return ToSeconds(_gameTicks - _levelStartTicks); }
  double UnscaledTime() const { return ToSeconds(_unscaledTicks); }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  int VSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int count) { _vSyncCount = count; }
  int64_t FrameCount() const { return _frameCount; }
  bool InPhysicsStep() const { return _inPhysicsStep; }

 private:
  friend class Application;
  // Advances the clocks by one frame of `realSeconds`; returns the frame's game ticks.
  int64_t Advance(double realSeconds);

  int64_t _deltaTicks = 0;
  int64_t _unscaledDeltaTicks = 0;
  int64_t _gameTicks = 0;
  int64_t _unscaledTicks = 0;
  int64_t _levelStartTicks = 0;
  int64_t _physicsAccumulator = 0;  // ticks
  // Parts of a tick not yet counted: measured frame times are not whole ticks.
  double _unscaledCarry = 0;
  double _scaledCarry = 0;
  float _timeScale = 1;
  int _targetFrameRate = 60;
  int _vSyncCount = 0;
  int64_t _frameCount = 0;
  bool _inPhysicsStep = false;
};

}  // namespace engine
