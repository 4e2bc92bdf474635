#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

// A bar showing a value between a minimum and a maximum (a health bar, a progress bar).
class Slider : public Component {
 public:
  float MinValue() const { return _minValue; }
  // Moving a bound re-clamps the value.
  void SetMinValue(float value);
  float MaxValue() const { return _maxValue; }
  void SetMaxValue(float value);
  float Value() const { return _value; }
  // Clamped to [MinValue, MaxValue]; raises OnValueChanged when the value changes.
  void SetValue(float value);
  // Where the value lies between the bounds, in [0, 1] (0 when the bounds are equal).
  float NormalizedValue() const;

  Event<float> OnValueChanged;

 private:
  void Clamp();

  float _minValue = 0;
  float _maxValue = 1;
  float _value = 0;
};

}  // namespace engine
