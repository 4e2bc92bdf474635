#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/pointer_up_handler.h"

namespace Kelvane::UI {

// A button that reports the press and the release of a finger on its own screen rectangle (the
// release comes wherever the finger lifts). Put it on an object with a RectTransform.
class CustomButton : public engine::PointerTarget,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
 public:
  engine::Event<> OnButtonDown;
  engine::Event<> OnButtonUp;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace Kelvane::UI
