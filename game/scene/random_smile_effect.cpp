/*
 * Keeps one deadline on the level clock and plays a randomly picked effect when that clock passes
 * it. Start-up and spawning both end in the same rescheduling step, so a spawn called from outside
 * also replaces the pending deadline.
 */
#include "game/scene/random_smile_effect.h"

#include "engine/core/application.h"
#include "engine/render/particle_effect.h"

namespace Kelvane {

void RandomSmileEffect::SetSmileEffects(const std::vector<engine::ParticleEffect*>& effects) {
  _smileEffects.assign(effects.begin(), effects.end());
}

void RandomSmileEffect::BeforeFirstFrame() { ScheduleNext(); }

void RandomSmileEffect::FrameStep() {
  if (_isAutoSpawn && engine::Time::IsLater(App().GetTime().LevelTime(), _timeToShowSmile)) SpawnRandomEffect();
}

void RandomSmileEffect::SpawnRandomEffect() {
  engine::Application& app = App();
  // Without effects there is nothing to draw from; the schedule still moves on.
  if (!_smileEffects.empty()) {
    const int index = app.GetRandom().Range(0, static_cast<int>(_smileEffects.size()));
    // A handle that yields no effect is skipped silently; the turn is spent and the next delay is
    // still drawn.
    if (engine::ParticleEffect* effect = _smileEffects[static_cast<size_t>(index)].Get()) effect->Play();
  }
  ScheduleNext();
}

void RandomSmileEffect::ScheduleNext() {
  engine::Application& app = App();
  _timeToShowSmile = app.GetTime().LevelTime() + app.GetRandom().Range(MIN_SPAWN_DELAY, MAX_SPAWN_DELAY);
}

}  // namespace Kelvane
