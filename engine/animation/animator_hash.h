#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// The animator's identifier of a parameter or state name: 32-bit FNV-1a of the name's bytes,
// the same in every run and on every machine.
constexpr int AnimatorHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

}  // namespace engine
