#pragma once
#include <cstdint>

namespace engine {

// Game and real time of the running application. Frame time = real frame time × time scale.
class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  // Longest frame the game sees, so a stall does not become one huge step.
  static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

  // Seconds of game time since the previous frame (the fixed step inside physics steps).
  float DeltaTime() const { return _inPhysicsStep ? FIXED_DELTA_TIME : _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  // Seconds of game time since the application started.
  double GameTime() const { return _gameTime; }
  // Seconds of game time since the current scene was loaded (the level clock).
  double LevelTime() const { return _gameTime - _levelStart; }
  double UnscaledTime() const { return _unscaledTime; }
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
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  double _gameTime = 0;
  double _unscaledTime = 0;
  double _levelStart = 0;
  double _physicsAccumulator = 0;
  float _timeScale = 1;
  int _targetFrameRate = 60;
  int _vSyncCount = 0;
  int64_t _frameCount = 0;
  bool _inPhysicsStep = false;
};

}  // namespace engine
