#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace engine {
class Image;
}

namespace Kelvane::Weapons {

// The screen flash of the bomb: the image shows opaque and fades out.
class BombView : public engine::Component {
 public:
  static constexpr float SHOW_DURATION = 0.25f;  // seconds of game time

  // Scene setting: the on-screen image; its colour at creation is the flash colour.
  void SetImage(engine::Image* image);
  engine::Image* GetImage() const { return _image.Get(); }
  engine::Color32 DefaultColor() const { return _defaultColor; }

  // The image in its own colour, fully opaque, then its alpha to 0 over SHOW_DURATION.
  void Show();

 protected:
  void Created() override;

 private:
  engine::Handle<engine::Image> _image;
  engine::Color32 _defaultColor;
};

}  // namespace Kelvane::Weapons
