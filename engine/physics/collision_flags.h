#pragma once

namespace engine {

// Where a character move touched something: below (ground), at the sides, above (ceiling).
struct CollisionFlags {
  bool below = false;
  bool sides = false;
  bool above = false;

  bool Any() const { return below || sides || above; }
  bool operator==(const CollisionFlags&) const = default;
};

}  // namespace engine
