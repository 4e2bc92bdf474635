/*
 * Derives the playing state from a flag and a start time; nothing ticks here, since IsPlaying
 * reads the game clock on each query.
 */
#include "engine/render/particle_effect.h"

#include "engine/core/application.h"

namespace engine {

double ParticleEffect::Now() const { return App().GetTime().GameTime(); }

void ParticleEffect::Play() {
  // Like a sound, an effect on an inactive object does not play.
  if (!IsActiveAndEnabled()) return;
  Begin();
}

void ParticleEffect::Begin() {
  const double now = Now();
  ++_playCount;
  _lastPlayTime = now;
  // A play during a run is counted above but must not move _startTime, which would extend the run.
  if (IsPlaying()) return;
  _playing = true;
  _startTime = now;
}

void ParticleEffect::Stop() { _playing = false; }

bool ParticleEffect::IsPlaying() const {
  // The flag stays set after a timed run ends; the clock test below ends it.
  if (!_playing) return false;
  return _looping || Now() - _startTime < static_cast<double>(_duration);
}

void ParticleEffect::Enabled() {
  if (_playOnEnable) Begin();
}

void ParticleEffect::Disabled() { Stop(); }

}  // namespace engine
