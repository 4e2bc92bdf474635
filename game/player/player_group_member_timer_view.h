#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
}

namespace Kelvane::Player {

// The small filled image that shows a clone's or drone's remaining life.
class PlayerGroupMemberTimerView : public engine::Component {
 public:
  // Scene setting: the image, filled from 0 (empty) to 1 (full).
  void SetTimerImage(engine::Image* image);
  engine::Image* TimerImage() const { return _timerImage.Get(); }

  void Show();
  void Hide();
  void UpdateView(float normalizedTime);

 private:
  engine::Handle<engine::Image> _timerImage;
};

}  // namespace Kelvane::Player
