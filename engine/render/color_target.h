#pragma once
#include "engine/math/color.h"

namespace engine {

// Anything drawn with a tint (interface images and texts, materials): what colour and alpha
// tweens drive. Implementers are components or live as long as one, so tweens can hold a
// checked Handle<IColorTarget> to them.
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
