#pragma once
#include <string>

namespace engine {

// One axis of a virtual camera: its value and the input axis that may drive it. A bound input
// (a non-empty name) moves the value by inputAxisValue × maxSpeed per second; whoever reads the
// device of that name writes inputAxisValue. Values written directly are kept as written.
struct AxisState {
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  // Input that passes an end comes round at the other end instead of stopping there.
  bool wrap = false;
  // Value units per second at full input.
  float maxSpeed = 0;
  std::string inputAxisName;
  float inputAxisValue = 0;

  // Unbinds the input: no name, no current input, so the axis never moves by itself.
  void ClearInput() {
    inputAxisName.clear();
    inputAxisValue = 0;
  }
  bool HasInput() const { return !inputAxisName.empty() && inputAxisValue != 0; }
  // Applies the bound input for one frame; true when the value moved.
  bool Update(float deltaTime);
};

}  // namespace engine
