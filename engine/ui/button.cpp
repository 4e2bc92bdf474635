/*
 * Raises OnClick for a click only if the button is pressable then, reading that state afresh each
 * time.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Button::IsPressable() const {
  return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(Object()).interactable;
}

void Button::OnPointerClick(const PointerEventData& eventData) {
  (void)eventData;
  if (IsPressable()) OnClick.Raise();
}

}  // namespace engine
