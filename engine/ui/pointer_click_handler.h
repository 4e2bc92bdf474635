#pragma once
#include "engine/ui/pointer_event_data.h"

namespace engine {

// A component told of a click: a pointer pressed on it and lifted over it again.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
