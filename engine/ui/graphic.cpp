#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace engine {

namespace {
// Under a canvas, and no canvas on the way up is switched off.
bool UnderEnabledCanvases(const GameObject& object) {
  bool any = false;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* c = t->Object().GetComponent<Canvas>()) {
      if (!c->IsEnabled()) return false;
      any = true;
    }
  return any;
}
}  // namespace

float Graphic::ShownAlpha() const { return _color.a * CanvasGroup::EffectOn(Object()).alpha; }

bool Graphic::IsShown() const { return IsActiveAndEnabled() && UnderEnabledCanvases(Object()) && ShownAlpha() > 0; }

}  // namespace engine
