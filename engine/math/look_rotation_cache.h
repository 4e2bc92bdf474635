#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "engine/math/quaternion.h"

namespace engine {

// Quaternion::LookRotation's recent answers, found by the exact bits of their inputs: a caller
// that asks for few distinct directions again and again (every label along the camera's forward)
// gets the very quaternion the direct call gives, without working it out again.
class LookRotationCache {
 public:
  Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Key key;
    std::memcpy(key.data(), &forward, sizeof(Vector3));
    std::memcpy(key.data() + 3, &up, sizeof(Vector3));
    Entry& entry = _entries[Slot(key)];
    if (entry.key != key) {
      entry.key = key;
      entry.rotation = Quaternion::LookRotation(forward, up);
    }
    return entry.rotation;
  }

 private:
  // A 1,000-bot crowd's labels ask for a hundred or two distinct inputs in a frame.
  static constexpr uint32_t SLOT_BITS = 8;
  using Key = std::array<uint32_t, 6>;
  // A fresh slot holds the answer for zero inputs (the identity), so none needs a flag, and the
  // cache can be made at compile time.
  struct Entry {
    Key key{};
    Quaternion rotation = Quaternion::Identity();
  };
  static uint32_t Slot(const Key& key) {
    uint32_t h = 0;
    for (uint32_t word : key) h = (h ^ word) * 0x9E3779B1u;
    return h >> (32 - SLOT_BITS);
  }
  std::array<Entry, size_t{1} << SLOT_BITS> _entries{};
};

}  // namespace engine
