#pragma once
#include <cstdint>

#include "engine/math/vector3.h"

namespace engine {

// Seeded generator (xoshiro128**), identical on every platform for the same seed.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextUInt();
  // Integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();
  Vector3 InsideUnitSphere();

 private:
  uint32_t _s[4];
};

}  // namespace engine
