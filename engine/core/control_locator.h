#pragma once
#include <optional>
#include <string_view>

#include "engine/math/vector2.h"

namespace engine {

// Where an on-screen control is, in screen pixels, for drivers that act like a finger
// (the simulator's input scripts, the autopilot). The interface system provides it as a service.
class IControlLocator {
 public:
  struct Area {
    Vector2 centre;
    Vector2 size;
  };
  virtual ~IControlLocator() = default;
  // The named control if it is on screen now.
  virtual std::optional<Area> Find(std::string_view name) const = 0;
};

}  // namespace engine
