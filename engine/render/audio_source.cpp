/*
 * Records a one-shot on its source, then announces it through the application's audio system.
 */
#include "engine/render/audio_source.h"

#include "engine/core/application.h"
#include "engine/render/audio_system.h"

namespace engine {

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  Application& app = App();
  // A muted source still records and announces the sound, at volume 0.
  const float volume = _muted ? 0.0f : _volume * volumeScale;
  // At 64 entries the oldest 32 go in one erase, leaving 33 after the push.
  if (_oneShots.size() >= KEPT_ONE_SHOTS)
    _oneShots.erase(_oneShots.begin(), _oneShots.begin() + static_cast<std::ptrdiff_t>(KEPT_ONE_SHOTS / 2));
  _oneShots.push_back(OneShot{std::string(clipName), app.GetTime().GameTime(), volume});
  // Copy: a listener may play another sound and grow the list.
  const OneShot played = _oneShots.back();
  app.GetSystem<AudioSystem>().OnOneShotPlayed.Raise(*this, played);
}

}  // namespace engine
