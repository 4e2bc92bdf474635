/*
 * Keeps a name and a 32-bit row of touching layers for each layer. SetCollision writes both rows
 * of a pair, so the matrix stays symmetric, and SetCollisionMask goes through it one bit at a
 * time. Out-of-range layers are ignored on writes and read as an empty name or an empty mask.
 */
#include "engine/physics/physics_layers.h"

namespace engine {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < LAYER_COUNT; }
}  // namespace

PhysicsLayers::PhysicsLayers() {
  _collisionMasks.fill(ALL_LAYERS);
  _names[DEFAULT_LAYER] = "Default";
  _names[IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
}

void PhysicsLayers::SetName(int layer, std::string name) {
  if (InRange(layer)) _names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsLayers::Name(int layer) const {
  static const std::string NONE;
  return InRange(layer) ? _names[static_cast<size_t>(layer)] : NONE;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (_names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  // An unknown name gives -1, for which LayerBit returns 0.
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

void PhysicsLayers::SetCollision(int a, int b, bool touch) {
  if (!InRange(a) || !InRange(b)) return;
  auto& ra = _collisionMasks[static_cast<size_t>(a)];
  auto& rb = _collisionMasks[static_cast<size_t>(b)];
  if (touch) {
    ra |= LayerBit(b);
    rb |= LayerBit(a);
  } else {
    ra &= ~LayerBit(b);
    rb &= ~LayerBit(a);
  }
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
  return InRange(layer) ? _collisionMasks[static_cast<size_t>(layer)] : 0u;
}

void PhysicsLayers::SetCollisionMask(int layer, uint32_t mask) {
  if (!InRange(layer)) return;
  for (int other = 0; other < LAYER_COUNT; ++other) SetCollision(layer, other, (mask & LayerBit(other)) != 0);
}

}  // namespace engine
