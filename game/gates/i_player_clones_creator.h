#pragma once
#include "engine/core/event.h"

namespace Kelvane::Player::Clone {

// What a clone gate finds on the character that runs through it: something that adds clones or
// multiplies the group. The first grant of each kind is free; later ones wait for a rewarded
// advertisement.
class IPlayerClonesCreator {
 public:
  virtual ~IPlayerClonesCreator() = default;
  // Raised just before a paid grant asks for its advertisement, and when a paid grant finds no
  // free clone; the gates cool down on it.
  virtual engine::EventSink<> OnCloneCreating() = 0;
  // Adds up to `clonesCount` clones (as many as are free).
  virtual void AddClones(int clonesCount) = 0;
  // With n clones, adds (n + 1) × (multiplier / 2) clones, integer division (as many as are free).
  virtual void MultiplyClones(int multiplier) = 0;
};

}  // namespace Kelvane::Player::Clone
