/*
 * Produces the pose a virtual camera films from and keeps it for the brain. UpdateState calls the
 * derived class's ComputePose, stores the result and moves the object there, so a class that
 * returns OwnPose leaves the object where it stands. Targets are held as handles to their objects,
 * and Follow and LookAt return null when the handle is empty.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_system.h"
#include "engine/core/application.h"

namespace engine {

Transform* VirtualCamera::Follow() const {
  GameObject* o = _follow.Get();
  return o ? &o->GetTransform() : nullptr;
}

void VirtualCamera::SetFollow(Transform* target) { _follow.Reset(target ? &target->Object() : nullptr); }

Transform* VirtualCamera::LookAt() const {
  GameObject* o = _lookAt.Get();
  return o ? &o->GetTransform() : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) { _lookAt.Reset(target ? &target->Object() : nullptr); }

CameraPose VirtualCamera::OwnPose() const {
  const Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), _fieldOfView};
}

CameraPose VirtualCamera::State() const { return _hasState ? _state : OwnPose(); }

void VirtualCamera::UpdateState(float deltaTime) {
  _state = ComputePose(deltaTime);
  // Overwrites whatever ComputePose returned, so a derived class need not fill in the field of
  // view.
  _state.fieldOfView = _fieldOfView;
  _hasState = true;
  GetTransform().SetPositionAndRotation(_state.position, _state.rotation);
}

CameraPose VirtualCamera::ComputePose(float deltaTime) {
  (void)deltaTime;
  return OwnPose();
}

Quaternion VirtualCamera::LookFrom(Vector3 position, Quaternion fallback) const {
  Transform* target = LookAt();
  if (!target) target = Follow();
  if (!target) return fallback;
  Vector3 d = target->Position() - position;
  // Within 0.00001 units of the target there is no usable direction to turn along.
  return d.SqrMagnitude() > 1e-10f ? Quaternion::LookRotation(d) : fallback;
}

void VirtualCamera::Enabled() {
  CameraSystem& system = App().GetSystem<CameraSystem>();
  _activation = system.NextActivation();
  system.Register(*this);
}

void VirtualCamera::Disabled() {
  if (auto* system = App().FindSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
