#pragma once
#include "engine/camera/axis_recentering.h"
#include "engine/camera/axis_state.h"
#include "engine/camera/virtual_camera.h"

namespace engine {

// Orbits its follow target on three rings stacked around the target's vertical axis, looking at
// the look-at target (else the follow target). The X axis is the orbit angle in degrees about
// world up (0 puts the camera behind the target, on its -z side, looking along +z); the Y axis
// runs from 0 (bottom ring) through 0.5 (middle) to 1 (top ring), interpolating height and radius
// linearly between neighbouring rings.
class FreeLookCamera : public VirtualCamera {
 public:
  enum class Ring { Top = 0, Middle = 1, Bottom = 2 };
  struct Orbit {
    float height = 0;  // above the target, world units
    float radius = 0;  // from the target's vertical axis, world units
  };

  FreeLookCamera();

  Orbit GetOrbit(Ring ring) const { return _orbits[static_cast<int>(ring)]; }
  void SetOrbit(Ring ring, Orbit orbit) { _orbits[static_cast<int>(ring)] = orbit; }
  void SetOrbit(Ring ring, float height, float radius) { SetOrbit(ring, Orbit{height, radius}); }
  // Height and radius at a vertical value (clamped to [0, 1]).
  Orbit OrbitAt(float verticalValue) const;

  // Horizontal: degrees, bound to "Mouse X" until cleared. Vertical: [0, 1], bound to "Mouse Y".
  AxisState& XAxis() { return _xAxis; }
  const AxisState& XAxis() const { return _xAxis; }
  AxisState& YAxis() { return _yAxis; }
  const AxisState& YAxis() const { return _yAxis; }
  AxisRecentering& YAxisRecentering() { return _yRecentering; }
  const AxisRecentering& YAxisRecentering() const { return _yRecentering; }

 protected:
  CameraPose ComputePose(float deltaTime) override;

 private:
  void Recenter(float deltaTime);

  Orbit _orbits[3];
  AxisState _xAxis;
  AxisState _yAxis;
  AxisRecentering _yRecentering;
  float _yLastValue = 0.5f;
  float _yIdleSeconds = 0;
  float _yRecenterSpeed = 0;
};

}  // namespace engine
