/*
 * Keeps a value between two bounds; changes go through SetValue, which raises the event.
 */
#include "engine/ui/slider.h"

#include "engine/math/mathf.h"

namespace engine {

void Slider::SetMinValue(float value) {
  _minValue = value;
  // The other bound follows, so the minimum never passes the maximum: from 0 to 1, a minimum of 5
  // makes both bounds and the value 5.
  if (_maxValue < _minValue) _maxValue = _minValue;
  Clamp();
}

void Slider::SetMaxValue(float value) {
  _maxValue = value;
  if (_minValue > _maxValue) _minValue = _maxValue;
  Clamp();
}

void Slider::SetValue(float value) {
  const float clamped = Mathf::Clamp(value, _minValue, _maxValue);
  if (clamped == _value) return;
  // Stored before the event, so a listener reading Value gets the new one.
  _value = clamped;
  OnValueChanged.Raise(_value);
}

void Slider::Clamp() { SetValue(_value); }

float Slider::NormalizedValue() const { return Mathf::InverseLerp(_minValue, _maxValue, _value); }

}  // namespace engine
