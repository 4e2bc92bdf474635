#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/audio_clip.h"

namespace engine {

// A sound emitter at its object. Every one-shot it plays is recorded (clip name and game time)
// and announced through the AudioSystem, so tests and traces hear what a player would.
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

  // Every one-shot played so far, oldest first.
  const std::vector<OneShot>& OneShots() const { return _oneShots; }
  void ClearOneShots() { _oneShots.clear(); }

 private:
  std::vector<OneShot> _oneShots;
  float _volume = 1.0f;
  bool _muted = false;
};

}  // namespace engine
