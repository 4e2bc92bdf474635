#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/vector2.h"
#include "engine/tween/tween.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/pointer_up_handler.h"

namespace engine {
class FreeLookCamera;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Kelvane::Camera {

// Turns the view while a finger is dragged over its touch area (its own screen rectangle), and
// for the attack button, which forwards its finger here. Angles are in degrees; the horizontal
// angle is never wrapped. While the aim camera is enabled the player itself is turned as well.
class CameraRotator : public engine::PointerTarget,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
 public:
  // The player's transform (aim rotation, heading at creation) and the event raised when its
  // respawn begins (resets the view). Both must belong to the same object. Set before the
  // creation hook; set later, the view starts again from the player's current heading.
  void SetPlayer(engine::Transform& player, engine::Event<>& onRespawn);
  // The follow camera it turns; given after creation, it is put at the stored angles at once.
  void SetFollowCamera(engine::FreeLookCamera* camera);
  void SetAimCamera(engine::VirtualCamera* camera);
  // Degrees per second per pixel of movement, while the aim camera is off / on.
  void SetFollowRotationSpeed(float speed) { _followRotationSpeed = speed; }
  void SetAimRotationSpeed(float speed) { _aimRotationSpeed = speed; }
  // Whether the follow camera swings back to horizontal angle 0 after a release on the touch area.
  void SetHasHorizontalRecentering(bool recenter) { _hasHorizontalRecentering = recenter; }
  // Pixels between two pointer events at which a movement counts fully.
  void SetMaxInputDistance(float pixels) { _maxInputDistance = pixels; }
  void SetVerticalAngleBounds(float minDegrees, float maxDegrees) {
    _minVerticalAngle = minDegrees;
    _maxVerticalAngle = maxDegrees;
  }
  void SetDefaultVerticalRotation(float degrees) { _defaultVerticalRotation = degrees; }

  float CurrentHorizontalRotation() const { return _currentHorizontalRotation; }
  float CurrentVerticalRotation() const { return _currentVerticalRotation; }
  float DefaultHorizontalRotation() const { return _defaultHorizontalRotation; }
  // The recentering swing last started (empty or finished when none runs).
  const engine::Tween& RecenteringTween() const { return _recenteringCameraHorizontal; }

  // Of the event only the pointer's screen position is used.
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void ResetRotation();
  void TakePlayerHeading();
  void ApplyAimRotation();
  void ApplyFollowRotation();
  bool IsAimCameraEnabled() const;
  void Subscribe();
  void Unsubscribe();

  engine::Handle<engine::GameObject> _player;
  engine::Event<>* _playerOnRespawn = nullptr;
  engine::Handle<engine::FreeLookCamera> _playerFollowCamera;
  engine::Handle<engine::VirtualCamera> _aimCamera;
  float _followRotationSpeed = 35;
  bool _hasHorizontalRecentering = false;
  float _maxInputDistance = 50;
  float _aimRotationSpeed = 50;
  float _minVerticalAngle = -45;
  float _maxVerticalAngle = 45;
  float _defaultVerticalRotation = 0;

  engine::Tween _recenteringCameraHorizontal;
  engine::Vector2 _startMousePosition;
  float _defaultHorizontalRotation = 0;
  float _currentHorizontalRotation = 0;
  float _currentVerticalRotation = 0;

  // The handler on the player's respawn event, while enabled.
  engine::ScopedConnection _onRespawn;
  bool _created = false;
  bool _listening = false;
};

}  // namespace Kelvane::Camera
