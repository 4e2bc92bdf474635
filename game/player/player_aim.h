#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace Kelvane {
class Damageable;
}

namespace Kelvane::Player {

class PlayerAimView;

// Finds the hit box under the screen centre each frame and colours the aim mark.
class PlayerAim : public engine::Component {
 public:
  void SetTargetLayers(uint32_t mask) { _targetLayers = mask; }

  // Stores the camera and takes the screen centre now; it is not recomputed later.
  void Initialize(engine::Camera* mainCamera);
  // The hit box under the screen centre, or none.
  Damageable* GetTargetInAim();
  void Show();
  void Hide();

 protected:
  void Created() override;

 private:
  uint32_t _targetLayers = 0;
  PlayerAimView* _aimView = nullptr;
  engine::Camera* _mainCamera = nullptr;
  engine::Vector3 _screenCenter;
};

}  // namespace Kelvane::Player
