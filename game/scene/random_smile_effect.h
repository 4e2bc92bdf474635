#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class ParticleEffect;
}

namespace Kelvane {

// Pops one of its smile effects now and then: 6 to 30 seconds of level clock apart, chosen at
// random each time.
class RandomSmileEffect : public engine::Component {
 public:
  static constexpr float MIN_SPAWN_DELAY = 6.0f;  // seconds of level clock
  static constexpr float MAX_SPAWN_DELAY = 30.0f;

  // Scene settings.
  void SetSmileEffects(const std::vector<engine::ParticleEffect*>& effects);
  size_t SmileEffectCount() const { return _smileEffects.size(); }
  void SetIsAutoSpawn(bool isAutoSpawn) { _isAutoSpawn = isAutoSpawn; }
  bool IsAutoSpawn() const { return _isAutoSpawn; }

  // Level-clock time after which the next effect pops by itself.
  double TimeToShowSmile() const { return _timeToShowSmile; }

  // Plays one effect chosen at random and schedules the next.
  void SpawnRandomEffect();

 protected:
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  void ScheduleNext();

  std::vector<engine::Handle<engine::ParticleEffect>> _smileEffects;
  bool _isAutoSpawn = true;
  double _timeToShowSmile = 0;
};

}  // namespace Kelvane
