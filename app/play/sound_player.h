#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {
class Application;
class AudioSource;
}  // namespace engine

namespace play {

// Plays the game's one-shot sounds through SDL's audio. The sounds are synthesised at start-up
// (nothing is loaded from disk): footsteps are soft thumps, shots sharp cracks, any other clip a
// short blip. Without an audio device the window runs silent and says so once.
class SoundPlayer {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  static constexpr float VOLUME_STEP = 0.1f;

  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  // Opens the audio device and listens to the application's sounds; false (and silent) without one.
  bool Start(engine::Application& app);
  bool HasDevice() const { return _device != 0; }

  // Master volume in [0, 1] and mute; both apply to what is playing too.
  void ChangeVolume(float by);
  void ToggleMute();
  float Volume() const { return _volume; }
  bool Muted() const { return _muted; }

  // The samples (mono, [-1, 1]) a clip of that name sounds as.
  static std::vector<float> Synthesise(const std::string& clip);

 private:
  struct Voice {
    const std::vector<float>* samples = nullptr;
    size_t at = 0;
    float gain = 1;
  };
  void Play(const engine::AudioSource& source, const std::string& clip, float volume);
  const std::vector<float>& Samples(const std::string& clip);
  static void Callback(void* self, Uint8* stream, int bytes);
  void Mix(float* out, int frames);

  engine::Application* _app = nullptr;
  SDL_AudioDeviceID _device = 0;
  uint64_t _listener = 0;
  std::map<std::string, std::vector<float>> _clips;
  std::mutex _mutex;  // the voices and volume, shared with the audio thread
  std::vector<Voice> _voices;
  float _volume = 0.8f;
  bool _muted = false;
};

}  // namespace play
