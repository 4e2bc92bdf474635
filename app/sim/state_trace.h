#pragma once

namespace engine {
class Application;
}

namespace sim {

class Trace;

// `--trace-state S`: the camera's mode, live camera, blend and view angles, and each fighter's
// scale, yaw, pitch, animator state and parameters, every `everySeconds` of game time and whenever
// something discrete changes (a camera mode or live camera, a blend starting or ending, an
// animator state, an integer or bool parameter, a scale); and every sound played.
void AttachStateTrace(engine::Application& app, Trace& trace, double everySeconds);

}  // namespace sim
