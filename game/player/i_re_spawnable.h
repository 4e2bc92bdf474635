#pragma once
#include "engine/core/event.h"

namespace Kelvane::Player {

// A fighter that the respawner brings back after it announces its death.
class IReSpawnable {
 public:
  virtual ~IReSpawnable() = default;
  // Raised by the fighter, with itself, when it has died.
  virtual engine::EventSink<IReSpawnable*> OnNeedReSpawn() = 0;
  virtual void ReSpawn() = 0;
};

}  // namespace Kelvane::Player
