#pragma once
#include "engine/core/component.h"

namespace engine {
class Image;
}

namespace Kelvane::Player {

// The aim mark in the middle of the screen: black over nothing, red over a target.
class PlayerAimView : public engine::Component {
 public:
  void SetAimImage(engine::Image* image) { _aimImage = image; }
  engine::Image* AimImage() const { return _aimImage; }

  void Show();
  void Hide();
  void RedAim();
  void BlackAim();

 private:
  engine::Image* _aimImage = nullptr;
};

}  // namespace Kelvane::Player
