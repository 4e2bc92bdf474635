#include "game/scene/look_at_camera.h"

#include <bit>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/math/look_rotation_cache.h"

namespace Kelvane {

namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
// Exact comparison, word by word straight from the registers the values arrive in.
bool SameBits(engine::Quaternion a, engine::Quaternion b) {
  return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z)) | (Bits(a.w) ^ Bits(b.w))) == 0;
}

// What labels work out from the camera alone, kept by the exact inputs. A label's `toward` (the
// camera's forward rounded to the grid of its position) takes few distinct values, so its world
// rotation is most often one another label asked for already. Kept here rather than in each label,
// which stays as small as it was: 2,000 labels step each frame and their memory is what costs.
// Pure answers: one set per thread serves every application.
struct Facing {
  bool seen = false;
  engine::Quaternion view;
  engine::Vector3 forward, up;
  engine::LookRotationCache looks;
};
constinit thread_local Facing facing;

}  // namespace

void LookAtCamera::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void LookAtCamera::Constructor(engine::Camera* mainCamera) { _mainCamera.Reset(mainCamera); }

void LookAtCamera::FrameStep() {
  engine::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  const engine::Quaternion view = camera->GetTransform().Rotation();
  Facing& f = facing;
  if (!f.seen || !SameBits(view, f.view)) {
    f.seen = true;
    f.view = view;
    f.forward = view * engine::Vector3::Forward();
    f.up = view * engine::Vector3::Up();
  }
  engine::Transform& self = GetTransform();
  // Looking along the camera's forward, not at the camera: every label lies parallel to the screen.
  // This is LookAt(position + forward, up) with the position walked up the parents once, not twice.
  const engine::Vector3 position = self.Position();
  const engine::Vector3 toward = (position + f.forward) - position;
  if (toward.SqrMagnitude() > 1e-12f) self.SetRotation(f.looks.LookRotation(toward, f.up));
}

}  // namespace Kelvane
