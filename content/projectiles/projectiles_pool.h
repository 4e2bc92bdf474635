#pragma once

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane::Projectiles {
class ProjectilesPool;
}

namespace content {

// How many bolts a scene holds before its pool grows.
inline constexpr int PLACED_BOLTS = 3;
inline constexpr const char* PROJECTILES_POOL_NAME = "ProjectilesPool";
// Radius of a bolt's trigger sphere (world units).
inline constexpr float BOLT_RADIUS = 0.12f;

// A drone's bolt ("Bolt"): on the projectile layer, a kinematic body at rest, a trigger sphere
// that is on only in flight, its glow ("BoltGlow") and the muzzle flash ("MuzzleFlash").
const engine::Template& BoltTemplate();
// The scene's bolt pool ("ProjectilesPool") at the origin, with `placedBolts` free bolts under it
// and BoltTemplate for more. Drones take their bolts from it.
Kelvane::Projectiles::ProjectilesPool& BuildProjectilesPool(engine::Scene& scene, int placedBolts = PLACED_BOLTS);

}  // namespace content
