/*
 * Keeps one pair of view angles: pointer drags change them, and the Apply methods write them to
 * the follow camera's axes and, while aiming, to the player's own rotation. Press and drag store
 * the pointer position, so the next drag adds only the movement since then. Creation, a new player
 * and a respawn all put the angles back to their defaults. The respawn handler is connected only
 * while the component is enabled.
 */
#include "game/camera/camera_rotator.h"

#include "engine/camera/free_look_camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/math/mathf.h"

namespace Kelvane::Camera {

void CameraRotator::SetPlayer(engine::Transform& player, engine::Event<>& onRespawn) {
  // The old connection goes first, because Subscribe does nothing while one is held.
  Unsubscribe();
  _player.Reset(&player.Object());
  _playerOnRespawn = &onRespawn;
  if (_listening) Subscribe();
  if (_created) {
    TakePlayerHeading();
    ApplyAimRotation();
    ApplyFollowRotation();
  }
}

void CameraRotator::SetFollowCamera(engine::FreeLookCamera* camera) {
  _playerFollowCamera.Reset(camera);
  // A camera given after creation starts from the stored angles too.
  if (_created) ApplyFollowRotation();
}

void CameraRotator::SetAimCamera(engine::VirtualCamera* camera) { _aimCamera.Reset(camera); }

void CameraRotator::Created() {
  _created = true;
  TakePlayerHeading();
  ApplyAimRotation();
  ApplyFollowRotation();
}

void CameraRotator::TakePlayerHeading() {
  const engine::GameObject* player = _player.Get();
  // Without a player the heading is 0. A respawn returns to this stored heading, not to the
  // player's heading at that moment.
  _defaultHorizontalRotation = player ? player->GetTransform().LocalEulerAngles().y : 0.0f;
  _currentHorizontalRotation = _defaultHorizontalRotation;
  _currentVerticalRotation = _defaultVerticalRotation;
}

void CameraRotator::Enabled() {
  PointerTarget::Enabled();
  _listening = true;
  Subscribe();
}

void CameraRotator::Disabled() {
  PointerTarget::Disabled();
  _listening = false;
  Unsubscribe();
}

void CameraRotator::Subscribe() {
  // The raw event pointer is used only while the player's handle resolves, since the event belongs
  // to the same object.
  if (_onRespawn.IsConnected() || !_playerOnRespawn || !_player) return;
  _onRespawn = _playerOnRespawn->Connect(this, &CameraRotator::ResetRotation);
}

void CameraRotator::Unsubscribe() { _onRespawn.Release(); }

void CameraRotator::ResetRotation() {
  _currentHorizontalRotation = _defaultHorizontalRotation;
  _currentVerticalRotation = _defaultVerticalRotation;
  ApplyAimRotation();
  ApplyFollowRotation();
}

bool CameraRotator::IsAimCameraEnabled() const {
  const engine::VirtualCamera* aim = _aimCamera.Get();
  return aim && aim->IsEnabled();
}

void CameraRotator::ApplyAimRotation() {
  if (engine::GameObject* player = _player.Get())
    player->GetTransform().SetEulerAngles({_currentVerticalRotation, _currentHorizontalRotation, 0});
}

void CameraRotator::ApplyFollowRotation() {
  engine::FreeLookCamera* follow = _playerFollowCamera.Get();
  if (!follow) return;
  follow->XAxis().value = _currentHorizontalRotation;
  // The vertical axis runs from 0 to 1 across the angle bounds: with -45 and 45, an angle of 0
  // gives 0.5. Equal bounds would divide by zero.
  follow->YAxis().value = _minVerticalAngle == _maxVerticalAngle
                              ? 0.0f
                              : engine::Mathf::Clamp01((_currentVerticalRotation - _minVerticalAngle) /
                                                       (_maxVerticalAngle - _minVerticalAngle));
}

void CameraRotator::OnDrag(const engine::PointerEventData& eventData) {
  const engine::Vector2 delta = eventData.position - _startMousePosition;
  // Small, slow movements are damped; _maxInputDistance pixels or more in one event count fully.
  const float factor = _maxInputDistance > 0 ? engine::Mathf::Clamp01(delta.Magnitude() / _maxInputDistance) : 1.0f;
  const bool aiming = IsAimCameraEnabled();
  const float speed = aiming ? _aimRotationSpeed : _followRotationSpeed;
  // With the default 50 pixels and speed 35, a (3, 4) movement in a 0.02 s frame has factor 0.1
  // and step 0.07: 0.21 degrees sideways, 0.28 vertically.
  const float step = factor * speed * App().GetTime().DeltaTime();
  _currentHorizontalRotation += delta.x * step;
  // Dragging upward lowers the angle: the view looks up.
  _currentVerticalRotation =
      engine::Mathf::Clamp(_currentVerticalRotation - delta.y * step, _minVerticalAngle, _maxVerticalAngle);
  if (aiming) ApplyAimRotation();
  ApplyFollowRotation();
  _startMousePosition = eventData.position;
}

void CameraRotator::OnPointerDown(const engine::PointerEventData& eventData) {
  // A swing still running would keep overwriting the horizontal axis during the drag.
  if (_hasHorizontalRecentering && _recenteringCameraHorizontal) _recenteringCameraHorizontal.Kill(false);
  _startMousePosition = eventData.position;
  // The movement is zero here, so this only writes the stored angles out again.
  OnDrag(eventData);
}

void CameraRotator::OnPointerUp(const engine::PointerEventData& eventData) {
  (void)eventData;
  engine::FreeLookCamera* follow = _playerFollowCamera.Get();
  if (!follow) return;
  follow->XAxis().ClearInput();
  follow->YAxis().ClearInput();
  if (!_hasHorizontalRecentering) return;
  // The tween holds a handle, so its steps write nothing once the camera is gone. It moves the
  // axis alone; the stored horizontal angle stays.
  engine::Handle<engine::FreeLookCamera> camera(follow);
  const engine::AxisRecentering& settings = follow->YAxisRecentering();
  _recenteringCameraHorizontal = engine::Tween::Float(follow->XAxis().value, 0, settings.recenteringTime,
                                                      [camera](float value) {
                                                        if (engine::FreeLookCamera* c = camera.Get())
                                                          c->XAxis().value = value;
                                                      })
                                     .SetDelay(settings.waitTime)
                                     .SetEase(engine::Ease::Flash)
                                     .SetLink(Object());
}

}  // namespace Kelvane::Camera
