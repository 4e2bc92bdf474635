#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Animator;
class Application;

// Advances the enabled animators on active objects by the frame's game time, in the order they
// were enabled, before routines resume.
class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(Application& app) : _app(app) {}
  int Order() const override { return SystemOrder::ANIMATION; }
  void FrameAdvance(float deltaTime) override;

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  size_t Count() const;

 private:
  void CloseHoles();

  Application& _app;
  std::vector<Handle<Animator>> _animators;
  bool _hasHoles = false;
};

}  // namespace engine
