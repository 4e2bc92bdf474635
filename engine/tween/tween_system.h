#pragma once
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Application;

// Advances every running tween by the frame's game time (so tweens stand still at time scale 0),
// after routines have resumed. A tween created during a frame starts counting from the next one,
// so its duration is measured from the moment it was made.
class TweenSystem : public System {
 public:
  // Room for a busy moment's tweens (two for each pop-up on screen), kept from then on.
  explicit TweenSystem(Application& app) : _app(app) { _tweens.reserve(TWEEN_ROOM); }
  ~TweenSystem() override;
  int Order() const override { return SystemOrder::TWEENS; }
  void FrameAdvance(float deltaTime) override;
  void SceneUnloading(Scene& scene) override;

  std::shared_ptr<detail::TweenCore> Add(std::unique_ptr<detail::TweenCore> core);
  // Kills every tween of the target; with complete, each jumps to its end and completes first.
  int KillTarget(const void* target, bool complete);
  int KillAll(bool complete);
  // Tweens still running (or waiting for their delay).
  size_t ActiveCount() const;

  // Ends a tween: with complete, it jumps to its final value and runs its completion handler.
  static void Kill(detail::TweenCore& core, bool complete);

 private:
  static void Advance(detail::TweenCore& core, double deltaTime);
  static bool Start(detail::TweenCore& core);
  static float Progress(const detail::TweenCore& core, double elapsed, int repetition);

  Application& _app;
  static constexpr size_t TWEEN_ROOM = 128;
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

}  // namespace engine
