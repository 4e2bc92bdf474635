#include "game/weapons/bomb_view.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace Kelvane::Weapons {

void BombView::SetImage(engine::Image* image) { _image.Reset(image); }

void BombView::Created() {
  if (engine::Image* image = _image.Get()) {
    _defaultColor = engine::Color32(image->GetColor());
    _defaultColor.a = 255;
  }
}

void BombView::Show() {
  engine::Image* image = _image.Get();
  if (!image) return;
  // A flash that finds the last one still fading starts over instead of fighting it.
  engine::Tween::KillAll(*image);
  image->SetColor(_defaultColor.ToColor());
  engine::Tween::Fade(*image, 0, SHOW_DURATION);
}

}  // namespace Kelvane::Weapons
