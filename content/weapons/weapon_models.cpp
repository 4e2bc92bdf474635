/*
 * Holds the numbers of each weapon kind and builds the objects that carry them. StatsOf looks up a
 * kind's row, BuildWeaponModel assembles body, muzzle and weapon component and copies the row into
 * the component, and WeaponModelTemplate offers the hidden variant as one template per kind.
 * Controller, materials and templates are created on first use and then shared. Stats, materials
 * and templates are all indexed by the numeric value of WeaponType, so the rows of STATS must keep
 * the order of the enum.
 */
#include "content/weapons/weapon_models.h"

#include <array>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/weapons/firearm.h"
#include "game/weapons/firearm_animator.h"
#include "game/weapons/flamethrower.h"

namespace content {

namespace {

using Kelvane::Weapons::WeaponType;

// A player alone deals twice the damage (its multiplier is 2); a health of 100 takes five pistol
// shots, ten rifle shots. Bots deal the plain damage, four shots a second at most.
constexpr std::array<WeaponStats, Kelvane::Weapons::WEAPON_TYPE_COUNT> STATS{{
    {WeaponType::Pistol, 12, 0.5f, 10, {0, 0, 0.05f}},
    {WeaponType::AssaultRifle, 30, 0.15f, 5, {0, 0, 0.15f}},
    {WeaponType::Flamethrower, 60, 0.1f, 3, {0, -0.05f, 0.2f}},
    {WeaponType::Smg1, 25, 0.1f, 4, {0, 0, 0.1f}},
    {WeaponType::Smg2, 30, 0.12f, 4, {0, 0, 0.1f}},
    {WeaponType::Smg3, 35, 0.09f, 3, {0, 0, 0.1f}},
    {WeaponType::Smg4, 40, 0.11f, 3, {0, 0, 0.1f}},
    {WeaponType::Smg5, 28, 0.14f, 5, {0, 0, 0.1f}},
}};

// Longer than the shortest shooting delay in STATS: Smg3 waits 0.09 seconds, so its next shot can
// come while this clip is still playing.
constexpr float FIRE_LENGTH = 0.12f;  // seconds of the model's own shot clip

// One controller serves all firearms; it is handed out as const so that no weapon changes it for
// the others.
std::shared_ptr<const engine::AnimatorController> FirearmController() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Firearm");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 1.0f, true);
    base.AddState("Fire", FIRE_LENGTH);
    // Fire falls back to Idle once its clip has played to the end. No transition leads from Idle
    // to Fire, so a shot has to start that state directly.
    base.AddTransition("Fire", "Idle").WithExitTime(1);
    return c;
  }();
  return controller;
}

// The type must be one of the enum's kinds, since its value is used as the index.
engine::MaterialPtr BodyMaterial(WeaponType type) {
  static const std::array<engine::MaterialPtr, Kelvane::Weapons::WEAPON_TYPE_COUNT> materials = [] {
    std::array<engine::MaterialPtr, Kelvane::Weapons::WEAPON_TYPE_COUNT> m;
    for (int i = 0; i < Kelvane::Weapons::WEAPON_TYPE_COUNT; ++i) {
      // Each kind is 0.08 lighter than the one before: index 1 gives 0.23, 0.23, 0.28, and index 7
      // gives 0.71, 0.71, 0.76. The flamethrower has a colour of its own instead.
      const float shade = 0.15f + 0.08f * static_cast<float>(i);
      const engine::Color color = static_cast<WeaponType>(i) == WeaponType::Flamethrower
                                      ? engine::Color{0.8f, 0.3f, 0.1f}
                                      : engine::Color{shade, shade, shade + 0.05f};
      m[static_cast<size_t>(i)] = std::make_shared<engine::Material>(
          Kelvane::Weapons::WeaponTypeName(static_cast<WeaponType>(i)) + "_Body", color);
    }
    return m;
  }();
  return materials[static_cast<size_t>(type)];
}

struct ModelLibrary {
  std::array<std::unique_ptr<engine::Template>, Kelvane::Weapons::WEAPON_TYPE_COUNT> templates;
  ModelLibrary() {
    for (int i = 0; i < Kelvane::Weapons::WEAPON_TYPE_COUNT; ++i) {
      const auto type = static_cast<WeaponType>(i);
      // The lambda captures the kind by value because it can run after the loop has ended, when a
      // model is instantiated. Its `false` is what makes fighters' models start hidden.
      templates[static_cast<size_t>(i)] =
          std::make_unique<engine::Template>(Kelvane::Weapons::WeaponTypeName(type) + "Model",
                                             [type](engine::GameObject& root) { BuildWeaponModel(root, type, false); });
    }
  }
};

}  // namespace

const WeaponStats& StatsOf(WeaponType type) {
  const int index = static_cast<int>(type);
  // A value outside the enum falls back to row 0 instead of reading beyond the table: -1 gives the
  // pistol's stats.
  return STATS[index >= 0 && index < Kelvane::Weapons::WEAPON_TYPE_COUNT ? static_cast<size_t>(index) : 0];
}

// Body and muzzle objects are made for either branch; the branch adds the renderer and the weapon
// component, and the common settings follow at the end. The components go on `root` itself, so it
// should not carry a weapon yet.
Kelvane::Weapons::Weapon& BuildWeaponModel(engine::GameObject& root, WeaponType type, bool shown) {
  engine::Scene& scene = root.GetScene();
  const WeaponStats& stats = StatsOf(type);

  engine::GameObject& body = scene.CreateObject("Body", &root.GetTransform());
  // EquipFighterWeapons finds this child by name to hang the flame on it, so the two names must
  // change together.
  engine::GameObject& muzzle = scene.CreateObject("Muzzle", &root.GetTransform());

  // Set in both branches, so it is not null when the common settings are applied.
  Kelvane::Weapons::Weapon* weapon = nullptr;
  if (type == WeaponType::Flamethrower) {
    muzzle.GetTransform().SetLocalPosition({0, 0, 0.6f});
    auto& renderer = body.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh("flamethrower");
    renderer.SetSharedMaterials({BodyMaterial(type)});
    // Hiding switches off the renderer, not the object, so the weapon component and the muzzle
    // stay active on a hidden model.
    renderer.SetEnabled(shown);
    auto& flamethrower = root.AddComponent<Kelvane::Weapons::Flamethrower>();
    flamethrower.SetBody(&renderer);
    weapon = &flamethrower;
  } else {
    muzzle.GetTransform().SetLocalPosition({0, 0.05f, type == WeaponType::Pistol ? 0.2f : 0.5f});
    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    // The five submachine guns share one mesh and differ in material and stats.
    renderer.SetMesh(type == WeaponType::Pistol ? "pistol"
                                                : (type == WeaponType::AssaultRifle ? "assault_rifle" : "smg"));
    renderer.SetSharedMaterials({BodyMaterial(type)});
    renderer.SetEnabled(shown);
    // Built from the inside out: the Firearm points to the FirearmAnimator, which points to the
    // Animator, so each exists before it is handed on.
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(FirearmController());
    auto& firearmAnimator = root.AddComponent<Kelvane::Weapons::FirearmAnimator>();
    firearmAnimator.SetAnimator(&animator);
    auto& firearm = root.AddComponent<Kelvane::Weapons::Firearm>();
    firearm.SetAnimator(&firearmAnimator);
    firearm.SetBody(&renderer);
    weapon = &firearm;
  }
  weapon->SetType(type);
  weapon->SetStartAmoCount(stats.startAmoCount);
  weapon->SetShootingDelay(stats.shootingDelay);
  weapon->SetDamage(stats.damage);
  weapon->SetShootingEffectPoint(&muzzle.GetTransform());
  weapon->SetHandlePositionOffset(stats.handlePositionOffset);
  return *weapon;
}

const engine::Template& WeaponModelTemplate(WeaponType type) {
  // The first call creates the templates of all kinds at once. They are kept from then on, so the
  // returned reference stays valid for callers.
  static const ModelLibrary library;
  const int index = static_cast<int>(type);
  // The same fallback as in StatsOf: a value outside the enum gets the first template.
  return *library.templates[index >= 0 && index < Kelvane::Weapons::WEAPON_TYPE_COUNT ? static_cast<size_t>(index) : 0];
}

}  // namespace content
