/*
 * Drives the fill and visibility of one image, and does nothing while no image is set.
 */
#include "game/ui/image_timer_view.h"

#include "engine/ui/image.h"

namespace Kelvane::UI {

void ImageTimerView::SetInvisibilityTimerImage(engine::Image* image) { _invisibilityTimerImage.Reset(image); }

void ImageTimerView::Show() {
  engine::Image* image = _invisibilityTimerImage.Get();
  if (!image) return;
  // Filled before it is enabled, so what was left of the last countdown does not show.
  image->SetFillAmount(1);
  image->SetEnabled(true);
}

void ImageTimerView::Hide() {
  if (engine::Image* image = _invisibilityTimerImage.Get()) image->SetEnabled(false);
}

// Passes the value on unclamped and leaves visibility alone, so an update does not bring back a
// hidden image.
void ImageTimerView::UpdateView(float normalizedTime) {
  if (engine::Image* image = _invisibilityTimerImage.Get()) image->SetFillAmount(normalizedTime);
}

}  // namespace Kelvane::UI
