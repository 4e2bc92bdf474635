#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/audio_clip.h"

namespace engine {

// A sound emitter at its object. Every one-shot it plays is announced through the AudioSystem, so
// tests and traces hear what a player would, and the most recent ones are kept (clip name and
// game time): a weapon's source plays for as long as the scene runs.
class AudioSource : public Component {
 public:
  struct OneShot {
    std::string clip;
    double gameTime = 0;
    float volume = 1;
  };

  // Plays the clip once over whatever else is playing. A source that is not active and enabled
  // plays nothing.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f) { PlayOneShot(clip.name, volumeScale); }
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);

  float Volume() const { return _volume; }
  void SetVolume(float volume) { _volume = volume; }
  bool IsMuted() const { return _muted; }
  void SetMuted(bool muted) { _muted = muted; }

  // At least the last KEPT_ONE_SHOTS / 2 one-shots played (all of them up to KEPT_ONE_SHOTS),
  // oldest first.
  static constexpr size_t KEPT_ONE_SHOTS = 64;
  const PoolVector<OneShot>& OneShots() const { return _oneShots; }
  void ClearOneShots() { _oneShots.clear(); }

 private:
  PoolVector<OneShot> _oneShots;
  float _volume = 1.0f;
  bool _muted = false;
};

}  // namespace engine
