#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LAYER_COUNT = 32;
inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
// Layers every project has: 0 is where objects start, 2 is left out of queries given no mask.
inline constexpr int DEFAULT_LAYER = 0;
inline constexpr int IGNORE_RAYCAST_LAYER = 2;
inline constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < LAYER_COUNT ? 1u << layer : 0u; }

// Names of the 32 layers and the symmetric matrix of which layers touch: colliders on layers that
// do not touch neither block each other nor report trigger entries. Starts with every layer
// touching every other and only "Default" and "Ignore Raycast" named.
class PhysicsLayers {
 public:
  PhysicsLayers();

  void SetName(int layer, std::string name);
  // Empty for an unnamed or out-of-range layer.
  const std::string& Name(int layer) const;
  // -1 when no layer has this name.
  int NameToLayer(std::string_view name) const;
  // Mask of the named layers; unknown names add nothing.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  void SetCollision(int a, int b, bool touch);
  bool Collide(int a, int b) const {
    return a >= 0 && a < LAYER_COUNT && (_collisionMasks[static_cast<size_t>(a)] & LayerBit(b)) != 0;
  }
  // The layers that touch `layer`.
  uint32_t CollisionMask(int layer) const;
  // Sets the whole row (and the mirrored column) of `layer`.
  void SetCollisionMask(int layer, uint32_t mask);

  bool operator==(const PhysicsLayers&) const = default;

 private:
  std::array<std::string, LAYER_COUNT> _names;
  std::array<uint32_t, LAYER_COUNT> _collisionMasks;
};

}  // namespace engine
