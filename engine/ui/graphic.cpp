/*
 * Keeps a graphic's pointer target registration in step with its flag and its enabled state, and
 * works out its visibility from the parents on each call, with nothing cached.
 */
#include "engine/ui/graphic.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Under a canvas, and no canvas on the way up is switched off.
bool UnderEnabledCanvases(const GameObject& object) {
  // Stays false when no canvas is met, so a graphic outside any canvas is not shown.
  bool any = false;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (const auto* c = t->Object().GetComponent<Canvas>()) {
      if (!c->IsEnabled()) return false;
      any = true;
    }
  return any;
}
}  // namespace

void Graphic::SetPointerTarget(bool target) {
  if (target == _pointerTarget) return;
  _pointerTarget = target;
  // While inactive only the flag changes; Enabled registers from it later.
  if (!IsActiveAndEnabled()) return;
  if (target) App().GetSystem<UiSystem>().AddPointerTarget(*this);
  else if (auto* system = App().FindSystem<UiSystem>()) system->RemovePointerTarget(*this);
}

void Graphic::Enabled() {
  if (_pointerTarget) App().GetSystem<UiSystem>().AddPointerTarget(*this);
}

void Graphic::Disabled() {
  // Clearing the flag while enabled has already removed the registration.
  if (!_pointerTarget) return;
  if (auto* system = App().FindSystem<UiSystem>()) system->RemovePointerTarget(*this);
}

float Graphic::ShownAlpha() const { return _color.a * CanvasGroup::EffectOn(Object()).alpha; }

bool Graphic::IsShown() const { return IsActiveAndEnabled() && UnderEnabledCanvases(Object()) && ShownAlpha() > 0; }

}  // namespace engine
