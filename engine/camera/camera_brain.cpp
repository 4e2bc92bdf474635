/*
 * Turns the camera system's choice of live virtual camera into one output pose and writes it to
 * this object's transform and its Camera. Place compares the choice with the previous one, and a
 * change copies the default blend settings, so later edits to them leave a running blend alone.
 * The target pose is read again at each placement, so a blend can head for a camera that is itself
 * moving.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"

namespace engine {

float CameraBrain::BlendProgress() const {
  if (!_blending || _blendDuration <= 0) return 1.0f;
  return Mathf::Clamp01(_blendElapsed / _blendDuration);
}

float CameraBrain::Eased(float t) const {
  t = Mathf::Clamp01(t);
  switch (_blendStyle) {
    case BlendStyle::Cut: return 1.0f;
    case BlendStyle::Linear: return t;
    // A quarter of the time gives 0.0625 * 2.5 = 0.15625 of the way: slow at both ends, fastest in
    // the middle.
    case BlendStyle::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

CameraPose CameraBrain::Blend(const CameraPose& from, const CameraPose& to, float t) {
  return {Vector3::LerpUnclamped(from.position, to.position, t), Quaternion::Slerp(from.rotation, to.rotation, t),
          Mathf::LerpUnclamped(from.fieldOfView, to.fieldOfView, t)};
}

void CameraBrain::Place(float deltaTime) {
  auto* system = App().FindSystem<CameraSystem>();
  VirtualCamera* live = system ? system->LiveCamera() : nullptr;
  if (live != _active.Get()) {
    const bool cut = !_hasOutput || !live || _defaultBlendTime <= 0 || _defaultBlendStyle == BlendStyle::Cut;
    // A blend that starts mid-blend starts from where the view is now.
    _from = _output;
    _blending = !cut;
    _blendElapsed = 0;
    _blendDuration = _defaultBlendTime;
    _blendStyle = _defaultBlendStyle;
    _active.Reset(live);
  } else if (_blending) {
    // The frame of the change adds no time, so a blend's first frame still shows the old view.
    _blendElapsed += deltaTime;
  }
  // With no live camera the view stays where it was last placed.
  if (!live) return;
  const CameraPose target = live->State();
  if (_blending && _blendElapsed >= _blendDuration) _blending = false;
  _output = _blending ? Blend(_from, target, Eased(_blendElapsed / _blendDuration)) : target;
  _hasOutput = true;
  GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
  if (auto* camera = GetComponent<Camera>()) camera->SetFieldOfView(_output.fieldOfView);
}

void CameraBrain::Enabled() {
  App().GetSystem<CameraSystem>().Register(*this);
  // Start from where the camera stands, so the first change of camera blends from there.
  if (!_hasOutput) {
    const Transform& t = GetTransform();
    auto* camera = GetComponent<Camera>();
    _output = {t.Position(), t.Rotation(), camera ? camera->FieldOfView() : 60.0f};
  }
}

void CameraBrain::Disabled() {
  if (auto* system = App().FindSystem<CameraSystem>()) system->Unregister(*this);
}

}  // namespace engine
