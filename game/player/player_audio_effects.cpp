/*
 * Footstep and shot calls differ only in the clip list they hand to one shared routine.
 */
#include "game/player/player_audio_effects.h"

#include "engine/core/application.h"
#include "engine/render/audio_source.h"

namespace Kelvane::Player {

void PlayerAudioEffects::Created() { _audioSource.Reset(GetComponent<engine::AudioSource>()); }

void PlayerAudioEffects::PlayRandomFootStepSound() { PlayRandom(_footStepSounds); }

void PlayerAudioEffects::PlayRandomShootSound() { PlayRandom(_shootSounds); }

void PlayerAudioEffects::PlayRandom(const std::vector<engine::AudioClip>& clips) {
  // Looks the source up again when the handle is empty, so one added after creation is still
  // found.
  if (!_audioSource) _audioSource.Reset(GetComponent<engine::AudioSource>());
  engine::AudioSource* source = _audioSource.Get();
  // The empty list must leave here, before an index is drawn into it.
  if (!source || clips.empty()) return;
  const int index = App().GetRandom().Range(0, static_cast<int>(clips.size()));
  source->PlayOneShot(clips[static_cast<size_t>(index)]);
}

}  // namespace Kelvane::Player
