#pragma once
#include "engine/core/component.h"

namespace Kelvane {

// Caps the frame rate for the scene: vertical sync off, the engine's target frame rate set.
class FPSClamper : public engine::Component {
 public:
  static constexpr int DEFAULT_MAX_FPS = 60;

  // Scene setting: frames per second.
  void SetMaxFPS(int maxFPS) { _maxFPS = maxFPS; }
  int MaxFPS() const { return _maxFPS; }

 protected:
  void BeforeFirstFrame() override;

 private:
  int _maxFPS = DEFAULT_MAX_FPS;
};

}  // namespace Kelvane
