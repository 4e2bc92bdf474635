#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/audio_clip.h"

namespace engine {
class AudioSource;
}

namespace Kelvane::Player {

// Plays the player's footstep and shot sounds: one clip of a list, picked at random, as a
// one-shot on the audio source of its object.
class PlayerAudioEffects : public engine::Component {
 public:
  // Scene settings: the clips to choose from.
  void SetFootStepSounds(std::vector<engine::AudioClip> clips) { _footStepSounds = std::move(clips); }
  void SetShootSounds(std::vector<engine::AudioClip> clips) { _shootSounds = std::move(clips); }

  // An empty list plays nothing.
  void PlayRandomFootStepSound();
  void PlayRandomShootSound();

 protected:
  void Created() override;

 private:
  void PlayRandom(const std::vector<engine::AudioClip>& clips);

  std::vector<engine::AudioClip> _footStepSounds;
  std::vector<engine::AudioClip> _shootSounds;
  engine::Handle<engine::AudioSource> _audioSource;
};

}  // namespace Kelvane::Player
