#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/color_target.h"

namespace engine {

// Something the interface draws with a tint: the base of images and texts. Disabling the
// component hides it. A graphic catches presses only when it is a pointer target (off by
// default, so a full-screen flash or a label never swallows presses meant for what lies below;
// turn it on for a backdrop that must stop presses, such as a modal board's background).
class Graphic : public Component, public IColorTarget {
 public:
  Color GetColor() const override { return _color; }
  void SetColor(Color color) override { _color = color; }
  bool IsPointerTarget() const { return _pointerTarget; }
  void SetPointerTarget(bool target);

  // The alpha it is drawn with: its colour's alpha times the alphas of the canvas groups above.
  float ShownAlpha() const;
  // Drawn now with some alpha left: active, enabled, under an enabled canvas, not faded out.
  bool IsShown() const;

 protected:
  // A pointer target tells the interface system while it is active and enabled (see PointerTarget).
  void Enabled() override;
  void Disabled() override;

 private:
  Color _color = Color::White();
  bool _pointerTarget = false;
};

}  // namespace engine
