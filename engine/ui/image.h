#pragma once
#include "engine/ui/graphic.h"

namespace engine {

// A picture in the interface; a filled image shows only the fill amount (0 to 1) of itself.
class Image : public Graphic {
 public:
  float FillAmount() const { return _fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

 private:
  float _fillAmount = 1;
};

}  // namespace engine
