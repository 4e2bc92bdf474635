#pragma once
#include "engine/core/event.h"

namespace Kelvane::Drones {

// What a drone gate finds on the character that runs through it. The first drone is free; later
// ones wait for a rewarded advertisement.
class IDroneSpawner {
 public:
  virtual ~IDroneSpawner() = default;
  // Raised just before a paid drone asks for its advertisement, and when a paid grant finds no
  // free drone; the drone gates cool down on it.
  virtual engine::EventSink<> OnDroneSpawned() = 0;
  // One drone, if one is free.
  virtual void TrySpawnDrone() = 0;
};

}  // namespace Kelvane::Drones
