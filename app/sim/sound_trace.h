#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// Traces every one-shot sound played, whatever plays it: its clip, the object it came from and
// its volume, so that a run without speakers can be checked for what a player would hear.
void AttachSoundTrace(engine::Application& app, Trace& trace);

}  // namespace sim
