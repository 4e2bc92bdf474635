#pragma once
#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

// Clips everything below it to its own rectangle shrunk by the padding (its own units): what lies
// outside is not drawn and takes no presses. The object's own graphics are not clipped.
class RectMask : public Component {
 public:
  struct Padding {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Padding&) const = default;
  };

  Padding GetPadding() const { return _padding; }
  void SetPadding(Padding padding) { _padding = padding; }
  void SetPadding(float left, float bottom, float right, float top) { _padding = {left, bottom, right, top}; }

  // The clip rectangle in its own units, relative to its pivot (empty when the padding meets).
  Rect LocalClipRect() const;
  // The clip rectangle on screen, in pixels.
  Rect ScreenClipRect() const;

 private:
  Padding _padding;
};

}  // namespace engine
