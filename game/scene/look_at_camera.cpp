#include "game/scene/look_at_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/transform.h"

namespace Kelvane {

void LookAtCamera::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void LookAtCamera::Constructor(engine::Camera* mainCamera) { _mainCamera.Reset(mainCamera); }

void LookAtCamera::FrameStep() {
  engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  const engine::Quaternion view = camera->GetTransform().Rotation();
  engine::Transform& self = GetTransform();
  // Looking along the camera's forward, not at the camera: every label lies parallel to the screen.
  self.LookAt(self.Position() + view * engine::Vector3::Forward(), view * engine::Vector3::Up());
}

}  // namespace Kelvane
