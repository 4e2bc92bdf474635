/*
 * Turns each one-shot sound the audio system announces into one line of the trace.
 */
#include "app/sim/sound_trace.h"

#include <cmath>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/render/audio_system.h"

namespace sim {

void AttachSoundTrace(engine::Application& app, Trace& trace) {
  // The listener holds the trace by reference, so the trace must outlive the audio system or at
  // least its last sound.
  app.GetSystem<engine::AudioSystem>().OnOneShotPlayed.AddListener(
      [&trace](const engine::AudioSource& source, const engine::AudioSource::OneShot& shot) {
        // Three decimals: the volume is a setting, not a measurement.
        const double volume = std::round(static_cast<double>(shot.volume) * 1000.0) / 1000.0;
        trace.Write(TraceEvent::SOUND, {{"clip", shot.clip}, {"object", source.Object().Name()}, {"volume", volume}});
      });
}

}  // namespace sim
