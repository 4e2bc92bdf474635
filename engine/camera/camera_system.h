#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Application;
class CameraBrain;
class VirtualCamera;

// Runs the virtual cameras and brains after all after-frame hooks: every active, enabled virtual
// camera computes its pose, then every brain places its camera.
class CameraSystem : public System {
 public:
  explicit CameraSystem(Application& app) : _app(app) {}

  int Order() const override { return SystemOrder::CAMERA; }
  void LateFrame() override;

  // The active, enabled virtual camera with the highest priority; on a tie the one enabled last.
  VirtualCamera* LiveCamera() const;

  // Called by the cameras and brains from their enabled and disabled hooks.
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);
  uint64_t NextActivation() { return ++_activations; }

 private:
  Application& _app;
  std::vector<Handle<VirtualCamera>> _cameras;
  std::vector<Handle<CameraBrain>> _brains;
  // Copies made each frame into kept storage.
  std::vector<Handle<VirtualCamera>> _camerasNow;
  std::vector<Handle<CameraBrain>> _brainsNow;
  uint64_t _activations = 0;
};

}  // namespace engine
