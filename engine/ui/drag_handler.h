#pragma once
#include "engine/ui/pointer_event_data.h"

namespace engine {

// A component that follows a pointer pressed on it (or on a child) for as long as it is held,
// also when it leaves the component's rectangle.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
