#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_target.h"

namespace engine {

// A pressable button: a pointer pressed on it (or on a child) and lifted over it again raises
// OnClick, while the button is interactable and no canvas group above it says otherwise. A button
// that is not pressable still takes the press, so nothing beneath it gets it.
class Button : public PointerTarget, public IPointerClickHandler {
 public:
  Event<> OnClick;

  bool IsInteractable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  // Interactable, active and enabled, with every canvas group above it interactable.
  bool IsPressable() const;

  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  bool _interactable = true;
};

}  // namespace engine
