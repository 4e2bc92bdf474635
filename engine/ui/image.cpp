/*
 * Keeps the fill in range: 1.3 is stored as 1.
 */
#include "engine/ui/image.h"

#include "engine/math/mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

}  // namespace engine
