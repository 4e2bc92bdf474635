#pragma once
#include "engine/core/component.h"

namespace engine {

// The base of components that take pointer events (press, drag, release or click handlers): while
// active and enabled it is known to the interface system, so a hit test walks only the root
// canvases that hold a pointer target. A subclass that overrides Enabled or Disabled calls these.
class PointerTarget : public Component {
 protected:
  void Enabled() override;
  void Disabled() override;
};

}  // namespace engine
