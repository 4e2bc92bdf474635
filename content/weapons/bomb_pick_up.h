#pragma once
#include "engine/math/vector3.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane {
class CharacterInfo;
namespace Enemies {
class EnemiesHolder;
}
namespace Weapons {
class Bomb;
}
}  // namespace Kelvane

namespace content {

// The object name of the bomb, which is also its advertisement's placement.
inline constexpr const char* BOMB_NAME = "Bomb";

// The bomb "Bomb", paid: a trigger volume on the trigger layer, the Bomb, its model (gone while
// it is taken) and a sign whose progress mask fills during a stay.
const engine::Template& BombTemplate();

struct BombSettings {
  bool isFree = false;
  const Kelvane::CharacterInfo* player = nullptr;
  Kelvane::Enemies::EnemiesHolder* enemies = nullptr;
};

// The bomb at `position`, wired to the player, the enemies and its own screen flash "BombFlash"
// (a full-screen image, clear until the bomb goes off).
Kelvane::Weapons::Bomb& BuildBomb(engine::Scene& scene, engine::Vector3 position, const BombSettings& settings);

}  // namespace content
