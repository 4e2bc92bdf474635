#pragma once
#include "engine/core/event.h"
#include "engine/core/system.h"
#include "engine/render/audio_source.h"

namespace engine {

class Application;

// Where the sounds of the whole application meet: a desktop mixer or the simulator's trace
// listens here.
class AudioSystem : public System {
 public:
  explicit AudioSystem(Application& app) { (void)app; }
  int Order() const override { return SystemOrder::AUDIO; }
  // A source played a one-shot (raised after it was recorded on the source).
  Event<const AudioSource&, const AudioSource::OneShot&> OnOneShotPlayed;
};

}  // namespace engine
