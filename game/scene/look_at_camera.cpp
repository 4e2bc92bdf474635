#include "game/scene/look_at_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace Kelvane {

void LookAtCamera::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void LookAtCamera::Constructor(engine::Camera* mainCamera) { _mainCamera.Reset(mainCamera); }

void LookAtCamera::FrameStep() {
  engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  const engine::Quaternion view = camera->GetTransform().Rotation();
  engine::Transform& self = GetTransform();
  // Looking along the camera's forward, not at the camera: every label lies parallel to the screen.
  // This is LookAt(position + forward, up) with the position walked up the parents once, not twice.
  const engine::Vector3 position = self.Position();
  const engine::Vector3 toward = (position + view * engine::Vector3::Forward()) - position;
  if (toward.SqrMagnitude() > 1e-12f)
    self.SetRotation(engine::Quaternion::LookRotation(toward, view * engine::Vector3::Up()));
}

}  // namespace Kelvane
