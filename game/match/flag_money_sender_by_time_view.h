#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Kelvane {

// The countdown to a held flag's next payout: a label with the whole seconds left and an image.
class FlagMoneySenderByTimeView : public engine::Component {
 public:
  // Scene settings.
  void SetTimerText(engine::Text* text);
  void SetTimerImage(engine::Image* image);
  engine::Text* TimerText() const { return _timerText.Get(); }
  engine::Image* TimerImage() const { return _timerImage.Get(); }

  // Enable or disable both the label and the image.
  void Show();
  void Hide();
  // Seconds rounded to a whole number, halves away from zero.
  void UpdateView(float time);

 private:
  engine::Handle<engine::Text> _timerText;
  engine::Handle<engine::Image> _timerImage;
};

}  // namespace Kelvane
