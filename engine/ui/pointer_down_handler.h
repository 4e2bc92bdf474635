#pragma once
#include "engine/ui/pointer_event_data.h"

namespace engine {

// A component that takes presses: the press goes to the nearest object, from the topmost pointer
// target up through its parents, that has one.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
