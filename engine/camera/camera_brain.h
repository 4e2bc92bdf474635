#pragma once
#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class VirtualCamera;

// Sits on the main camera's object and places it, after all after-frame hooks, at the pose of the
// live virtual camera: the active, enabled one with the highest priority (on a tie, the one
// enabled last). When the live camera changes the view blends from where it was to the new
// camera over the default blend time (game time), so a blend stands still at time scale 0.
class CameraBrain : public Component {
 public:
  enum class BlendStyle { Cut, EaseInOut, Linear };

  float DefaultBlendTime() const { return _defaultBlendTime; }
  // Seconds of game time a change of live camera takes; 0 cuts.
  void SetDefaultBlendTime(float seconds) { _defaultBlendTime = seconds < 0 ? 0 : seconds; }
  BlendStyle DefaultBlendStyle() const { return _defaultBlendStyle; }
  void SetDefaultBlendStyle(BlendStyle style) { _defaultBlendStyle = style; }

  // The live virtual camera (null when none is enabled).
  VirtualCamera* ActiveCamera() const { return _active.Get(); }
  bool IsBlending() const { return _blending; }
  // Where the view is in the running blend, in [0, 1] before easing; 1 when not blending.
  float BlendProgress() const;
  // The pose given to the camera at the last placement.
  CameraPose Output() const { return _output; }

  // Picks the live camera, advances the blend and moves this object (and the camera's field of
  // view) there. Called by the camera system once per frame.
  void Place(float deltaTime);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  static CameraPose Blend(const CameraPose& from, const CameraPose& to, float t);
  float Eased(float t) const;

  Handle<VirtualCamera> _active;
  CameraPose _from;
  CameraPose _output;
  float _defaultBlendTime = 2.0f;
  float _blendDuration = 0;
  float _blendElapsed = 0;
  BlendStyle _defaultBlendStyle = BlendStyle::EaseInOut;
  BlendStyle _blendStyle = BlendStyle::EaseInOut;
  bool _blending = false;
  bool _hasOutput = false;
};

}  // namespace engine
