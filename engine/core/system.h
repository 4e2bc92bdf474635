#pragma once

namespace engine {

class Scene;

// The order systems run in, every phase, lowest first: the one table of it. Each system returns
// its row from Order(); equal orders run in creation order. In the frame-advance step, systems
// below ROUTINES advance before waiting routines resume, the rest after them.
namespace SystemOrder {
inline constexpr int NAVIGATION = -100;  // agents move before the routines that wait on them
inline constexpr int ANIMATION = -50;    // animators evaluate before routines read their state
inline constexpr int ROUTINES = 0;       // where waiting routines resume in the frame-advance step
inline constexpr int PHYSICS = 10;       // frame start: syncs moved colliders before pointer routing
inline constexpr int SERVICES = 20;      // frame advance: service calls that complete after some frames
inline constexpr int UI = 30;            // frame start: pointer routing; late frame: grid layout
inline constexpr int CAMERA = 40;        // late frame: the brain places the main camera, after the layout
inline constexpr int AUDIO = 50;         // no per-frame work; its row keeps the table whole
inline constexpr int TWEENS = 100;       // frame advance: after routines, so a tween a routine starts runs now
inline constexpr int OBSERVERS = 1000;   // the program's tracers, which read what every system left
}  // namespace SystemOrder

// An engine module driven by the frame loop (physics world, navigation, interface, tweens, ...).
// Systems run in ascending Order(), a row of SystemOrder.
class System {
 public:
  virtual ~System() = default;
  virtual int Order() const { return SystemOrder::ROUTINES; }
  // Step 1, after service callbacks: input routing.
  virtual void FrameStart() {}
  // Step 2, once per fixed step after the physics-step hooks.
  virtual void PhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  // Step 5: agents, animators, tweens.
  virtual void FrameAdvance(float deltaTime) { (void)deltaTime; }
  // Step 6, after the after-frame hooks: camera placement.
  virtual void LateFrame() {}
  // Step 7, after deferred destroys.
  virtual void FrameEnd() {}
  // A new scene's objects exist (built, not yet created or enabled).
  virtual void SceneBuilt(Scene& scene) { (void)scene; }
  // A new scene's creation and enable hooks have run.
  virtual void SceneLoaded(Scene& scene) { (void)scene; }
  // The current scene is about to be torn down.
  virtual void SceneUnloading(Scene& scene) { (void)scene; }
};

}  // namespace engine
