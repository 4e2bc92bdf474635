/*
 * Generates short sounds in code and mixes them into SDL's audio stream as the game triggers them.
 * Start opens the device, fills the clip cache and subscribes to the audio system; each one-shot
 * then reaches Play, which sets its loudness by distance and queues a voice. SDL calls Mix on its
 * own thread to add up the queued voices, so the voice list, volume and mute flag are changed
 * under one mutex. Voices point into the clip cache, which therefore has to outlive them.
 */
#include "app/play/sound_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/render/audio_source.h"
#include "engine/render/audio_system.h"

namespace play {

namespace {

constexpr float PI = 3.14159265f;
// Sounds further than this from the camera fade (world units); beyond FAR they are not heard.
constexpr float NEAR = 6.0f;
constexpr float FAR = 60.0f;
constexpr size_t MOST_VOICES = 32;

// A fixed noise, so each clip sounds the same every start.
struct Noise {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, so the result lies in [-1, 1).
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};

// The trailing number of a clip name ("shot_2": 2), for a variant of the same sound.
int Variant(const std::string& clip) {
  const size_t digits = clip.find_last_not_of("0123456789");
  // Names without trailing digits, and names that are empty or all digits, give variant 0.
  if (digits == std::string::npos || digits + 1 >= clip.size()) return 0;
  return std::stoi(clip.substr(digits + 1));
}

bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A soft thump: a low falling tone under a short burst of muffled noise.
std::vector<float> Footstep(int variant) {
  const int n = static_cast<int>(0.12f * SoundPlayer::SAMPLE_RATE);
  std::vector<float> out(static_cast<size_t>(n));
  Noise noise{0x5eed0u + static_cast<uint32_t>(variant)};
  const float pitch = 70.0f + 12.0f * static_cast<float>(variant);
  float smooth = 0, phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / SoundPlayer::SAMPLE_RATE;
    // A low-pass filter: each sample moves only 8% of the way to the new noise value, which
    // muffles it.
    smooth += 0.08f * (noise.Next() - smooth);
    // Phase is summed step by step because the pitch changes: variant 1 starts at 82 Hz and ends
    // near 62 Hz.
    phase += 2 * PI * pitch * (1.0f - 2.0f * t) / SoundPlayer::SAMPLE_RATE;
    // The 4 ms rise avoids a click at the start; by the end, at 0.12 s, the decay is down to about
    // 2%.
    const float envelope = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.03f);
    out[static_cast<size_t>(i)] = 0.6f * envelope * (0.55f * std::sin(phase) + 1.6f * smooth);
  }
  return out;
}

// A crack: bright noise with a fast decay over a falling tone.
std::vector<float> Shot(int variant) {
  const int n = static_cast<int>(0.28f * SoundPlayer::SAMPLE_RATE);
  std::vector<float> out(static_cast<size_t>(n));
  Noise noise{0xb1a57u + static_cast<uint32_t>(variant)};
  const float pitch = 190.0f + 30.0f * static_cast<float>(variant);
  float phase = 0, smooth = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / SoundPlayer::SAMPLE_RATE;
    smooth += 0.45f * (noise.Next() - smooth);
    phase += 2 * PI * pitch * std::exp(-t / 0.08f) / SoundPlayer::SAMPLE_RATE;
    // The noise dies much sooner than the tone: after 0.1 s about 2% of the crack is left but 33%
    // of the body.
    const float crack = std::exp(-t / 0.025f), body = std::exp(-t / 0.09f);
    out[static_cast<size_t>(i)] =
        0.5f * std::min(1.0f, t / 0.001f) * (0.75f * crack * smooth + 0.45f * body * std::sin(phase));
  }
  return out;
}

// Any other sound: a short two-tone blip, so nothing the game plays goes unheard.
std::vector<float> Blip(const std::string& clip) {
  const int n = static_cast<int>(0.15f * SoundPlayer::SAMPLE_RATE);
  std::vector<float> out(static_cast<size_t>(n));
  // The name's hash picks one of eight pitches from 440 to 825 Hz, so a clip keeps its pitch
  // throughout a run.
  const float pitch = 440.0f + static_cast<float>(std::hash<std::string>{}(clip) % 8) * 55.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / SoundPlayer::SAMPLE_RATE;
    const float f = t < 0.07f ? pitch : pitch * 1.5f;
    out[static_cast<size_t>(i)] = 0.4f * std::min(1.0f, t / 0.005f) * std::exp(-t / 0.06f) * std::sin(2 * PI * f * t);
  }
  return out;
}

}  // namespace

std::vector<float> SoundPlayer::Synthesise(const std::string& clip) {
  if (Starts(clip, "footstep")) return Footstep(Variant(clip));
  if (Starts(clip, "shot")) return Shot(Variant(clip));
  return Blip(clip);
}

SoundPlayer::~SoundPlayer() {
  // The listener captures this player, so it must go before the player does, and the application
  // must still be alive here.
  if (_app && _listener) _app->GetSystem<engine::AudioSystem>().OnOneShotPlayed.RemoveListener(_listener);
  if (_device) SDL_CloseAudioDevice(_device);
}

bool SoundPlayer::Start(engine::Application& app) {
  _app = &app;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "kelvane play: no audio (" << SDL_GetError() << "); the game runs silent\n";
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SoundPlayer::Callback;
  want.userdata = this;
  // Allowing no changes (the last 0) makes SDL convert to the hardware's format itself, so Mix can
  // count on mono floats at SAMPLE_RATE.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!_device) {
    std::cerr << "kelvane play: no audio device (" << SDL_GetError() << "); the game runs silent\n";
    return false;
  }
  // Synthesised ahead so their first use costs no time in play; other clips are made when first
  // played.
  for (const char* clip : {"footstep_1", "footstep_2", "footstep_3", "shot_1", "shot_2"}) Samples(clip);
  _listener = app.GetSystem<engine::AudioSystem>().OnOneShotPlayed.AddListener(
      [this](const engine::AudioSource& source, const engine::AudioSource::OneShot& shot) {
        Play(source, shot.clip, shot.volume);
      });
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

const std::vector<float>& SoundPlayer::Samples(const std::string& clip) {
  auto it = _clips.find(clip);
  // Map entries stay put when others are added, and none is erased, so the pointers held by voices
  // remain valid.
  if (it == _clips.end()) it = _clips.emplace(clip, Synthesise(clip)).first;
  return it->second;
}

void SoundPlayer::Play(const engine::AudioSource& source, const std::string& clip, float volume) {
  // Far from the camera, quieter: the clones' steps across the arena stay in the background.
  float gain = volume;
  if (engine::Camera* camera = engine::Camera::FindMain(*_app)) {
    const float d = engine::Vector3::Distance(camera->GetTransform().Position(), source.GetTransform().Position());
    if (d >= FAR) return;
    // Full volume up to NEAR, then falling smoothly to zero at FAR: at 33 units the factor is 6/33
    // * (1 - 27/54), about 0.09.
    if (d > NEAR) gain *= NEAR / d * (1 - (d - NEAR) / (FAR - NEAR));
  }
  if (gain <= 0.001f) return;
  // Fetched before locking, so synthesising a new clip does not hold up the audio thread.
  const std::vector<float>& samples = Samples(clip);
  std::lock_guard<std::mutex> lock(_mutex);
  // New voices go at the end, so the first is the oldest; it is cut off to make room.
  if (_voices.size() >= MOST_VOICES) _voices.erase(_voices.begin());
  _voices.push_back(Voice{&samples, 0, gain});
}

void SoundPlayer::ChangeVolume(float by) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Rounding to tenths stops float error from building up over repeated steps.
  _volume = std::clamp(std::round((_volume + by) * 10.0f) / 10.0f, 0.0f, 1.0f);
}

void SoundPlayer::ToggleMute() {
  std::lock_guard<std::mutex> lock(_mutex);
  _muted = !_muted;
}

void SoundPlayer::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SoundPlayer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SoundPlayer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard<std::mutex> lock(_mutex);
  const float master = _muted ? 0.0f : _volume;
  for (Voice& v : _voices) {
    // Finished voices are removed after each mix, so v.at stays below the clip's size here and the
    // subtraction cannot wrap.
    const size_t n = std::min(static_cast<size_t>(frames), v.samples->size() - v.at);
    for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * v.gain * master;
    // Voices advance even while muted, so unmuting picks them up where they would have been.
    v.at += n;
  }
  _voices.erase(
      std::remove_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.at >= v.samples->size(); }),
      _voices.end());
  // Many sounds at once would clip: a soft limit keeps them inside [-1, 1].
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace play
