#pragma once

namespace engine {

class Scene;

// An engine module driven by the frame loop (physics world, navigation, interface, tweens, ...).
// Systems run in ascending Order(); frame advances with a negative order run before routines resume.
class System {
 public:
  virtual ~System() = default;
  virtual int Order() const { return 0; }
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
