#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
}

namespace Kelvane::UI {

// A countdown shown as a filled image (the speed-up or invisibility time left).
class ImageTimerView : public engine::Component {
 public:
  // Scene setting: the filled image that shows the time left.
  void SetInvisibilityTimerImage(engine::Image* image);
  engine::Image* InvisibilityTimerImage() const { return _invisibilityTimerImage.Get(); }

  // Full, then visible.
  void Show();
  void Hide();
  // Fill amount = normalizedTime (1 full, 0 empty).
  void UpdateView(float normalizedTime);

 private:
  engine::Handle<engine::Image> _invisibilityTimerImage;
};

}  // namespace Kelvane::UI
