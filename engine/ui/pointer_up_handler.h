#pragma once
#include "engine/ui/pointer_event_data.h"

namespace engine {

// A component told when a pointer it took the press of lifts, wherever that happens.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
