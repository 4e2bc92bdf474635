#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

// A particle effect at its object's pose. It plays for Duration seconds of game time (or until
// stopped when looping); deactivating its object stops it.
class ParticleEffect : public Component {
 public:
  // Starts the effect; a call while it plays lets it run on (it does not restart), and on an
  // inactive object it does nothing.
  void Play();
  void Stop();
  bool IsPlaying() const;

  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  bool IsLooping() const { return _looping; }
  void SetLooping(bool looping) { _looping = looping; }
  // Plays whenever the object becomes active.
  bool PlaysOnEnable() const { return _playOnEnable; }
  void SetPlayOnEnable(bool play) { _playOnEnable = play; }

  // Plays so far (also those that found it playing), and the game time of the last one.
  int64_t PlayCount() const { return _playCount; }
  double LastPlayTime() const { return _lastPlayTime; }

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  double Now() const;
  void Begin();

  double _startTime = 0;
  double _lastPlayTime = 0;
  int64_t _playCount = 0;
  float _duration = 1.0f;
  bool _looping = false;
  bool _playOnEnable = false;
  bool _playing = false;
};

}  // namespace engine
