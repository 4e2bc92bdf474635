/*
 * Builds the drones' bolts and the pool that holds them. A shared template assembles each bolt
 * with its mover, collider, glow and flash, then gives the projectile component pointers to them.
 * The pool receives that same template along with a starting set instantiated from it, so bolts
 * placed in advance and bolts added later have the same structure.
 */
#include "content/projectiles/projectiles_pool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "game/projectiles/projectile.h"
#include "game/projectiles/projectile_mover.h"
#include "game/projectiles/projectiles_pool.h"

namespace content {

namespace {

constexpr float BOLT_SPEED = 15.0f;
constexpr float FLASH_SECONDS = 0.1f;
constexpr engine::Color BOLT_COLOR{0.3f, 0.9f, 1.0f, 1};

// All bolts share this one material, created on first use.
const engine::MaterialPtr& BoltMaterial() {
  static const engine::MaterialPtr material = std::make_shared<engine::Material>("Bolt_Glow", BOLT_COLOR);
  return material;
}

void BuildBolt(engine::GameObject& root) {
  engine::Scene& scene = root.GetScene();
  root.SetLayer(Layers::PROJECTILE);
  auto& body = root.AddComponent<engine::RigidBody>();
  // Kinematic, so the mover sets the bolt's path and gravity or collisions do not push it.
  body.SetKinematic(true);
  auto& collider = root.AddComponent<engine::SphereCollider>(BOLT_RADIUS);
  collider.SetTrigger(true);
  // A new bolt starts with its collider off, so while it waits in the pool it cannot set off
  // triggers. It has to be enabled for a flight before the bolt can hit anything.
  collider.SetEnabled(false);
  auto& mover = root.AddComponent<Kelvane::Projectiles::ProjectileMover>();
  mover.SetMoveSpeed(BOLT_SPEED);

  engine::GameObject& glow = scene.CreateObject("BoltGlow", &root.GetTransform());
  glow.SetLayer(Layers::PROJECTILE);
  // Scale stretches the full width, so the radius is doubled: 0.12 becomes 0.24, which matches the
  // trigger for a sphere mesh one unit across. Only the child is scaled, leaving the collider on
  // the root at its true radius.
  glow.GetTransform().SetLocalScale(engine::Vector3::One() * (BOLT_RADIUS * 2));
  auto& renderer = glow.AddComponent<engine::MeshRenderer>();
  renderer.SetMesh("sphere");
  renderer.SetSharedMaterials({BoltMaterial()});
  // The effect sits on the glow and loops, so it has no end of its own and runs until it is
  // stopped, unlike the muzzle flash of 0.1 seconds.
  auto& trail = glow.AddComponent<engine::ParticleEffect>();
  trail.SetLooping(true);

  engine::GameObject& flashObject = scene.CreateObject("MuzzleFlash", &root.GetTransform());
  flashObject.SetLayer(Layers::PROJECTILE);
  auto& flash = flashObject.AddComponent<engine::ParticleEffect>();
  flash.SetDuration(FLASH_SECONDS);

  auto& projectile = root.AddComponent<Kelvane::Projectiles::Projectile>();
  projectile.SetMover(&mover);
  projectile.SetRigidbody(&body);
  projectile.SetCollider(&collider);
  projectile.SetProjectileEffect(&trail);
  projectile.SetFlashEffect(&flash);
}

}  // namespace

const engine::Template& BoltTemplate() {
  static const engine::Template bolt("Bolt", BuildBolt);
  return bolt;
}

Kelvane::Projectiles::ProjectilesPool& BuildProjectilesPool(engine::Scene& scene, int placedBolts) {
  engine::GameObject& object = scene.CreateObject(PROJECTILES_POOL_NAME);
  auto& pool = object.AddComponent<Kelvane::Projectiles::ProjectilesPool>();
  pool.SetProjectilePrefab(&BoltTemplate());
  std::vector<Kelvane::Projectiles::Projectile*> bolts;
  // The clamp matters for negative counts: cast to an unsigned size, -1 would become a huge number
  // and the reservation would throw. With the clamp nothing is reserved, the loop does not run and
  // the pool starts empty.
  bolts.reserve(static_cast<size_t>(std::max(placedBolts, 0)));
  for (int i = 0; i < placedBolts; ++i)
    bolts.push_back(
        scene.Instantiate(BoltTemplate(), &object.GetTransform()).GetComponent<Kelvane::Projectiles::Projectile>());
  pool.SetProjectiles(bolts);
  return pool;
}

}  // namespace content
