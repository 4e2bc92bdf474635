#pragma once
#include "engine/core/component.h"

namespace engine {

// The scene's view onto the world; the main camera is the one flagged main.
class Camera : public Component {
 public:
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float NearClip() const { return _nearClip; }
  float FarClip() const { return _farClip; }
  void SetClipPlanes(float nearClip, float farClip) {
    _nearClip = nearClip;
    _farClip = farClip;
  }
  bool IsMain() const { return _isMain; }
  void SetMain(bool isMain) { _isMain = isMain; }

 private:
  float _fieldOfView = 60.0f;  // vertical, degrees
  float _nearClip = 0.3f;
  float _farClip = 1000.0f;
  bool _isMain = true;
};

}  // namespace engine
