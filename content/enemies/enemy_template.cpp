/*
 * Assembles the scripted enemy and places copies of it. EnemyTemplate wraps BuildEnemyTree, which
 * builds the object tree under a root and wires components to each other by pointer; BuildEnemy
 * instantiates that template and then writes one placement's name, colour and patrol area over the
 * defaults. The tree starts in its dead state: body collider, model, lasers, detection volume,
 * agent, health bar and hit boxes are switched off as they are built.
 */
#include "content/enemies/enemy_template.h"

#include <memory>

#include "content/combat/fighter_parts.h"
#include "content/enemies/enemy_body_switch.h"
#include "content/layers.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/enemy_health.h"
#include "game/combat/health_view.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animator.h"
#include "game/enemies/enemy_attacker.h"
#include "game/enemies/enemy_mover.h"
#include "game/enemies/enemy_target_finder.h"
#include "game/enemies/eye_laser.h"

namespace content {

namespace {

using engine::Vector3;

// Half of the 1.8 height, so the capsule stands on the root's origin and ends at 1.8.
constexpr Vector3 BODY_CENTER{0, EnemyLook::BODY_HEIGHT * 0.5f, 0};
// The two hit boxes meet without overlapping: the body covers heights 0.65 ± 0.65, so 0 to 1.3,
// and the head 1.55 ± 0.25, so 1.3 to 1.8, the top of BODY_HEIGHT. Change one and the other has to
// follow, or a gap or an overlap appears.
constexpr Vector3 HIT_BODY_CENTER{0, 0.65f, 0};
constexpr Vector3 HIT_BODY_SIZE{0.8f, 1.3f, 0.8f};
constexpr Vector3 HIT_HEAD_CENTER{0, 1.55f, 0};
constexpr Vector3 HIT_HEAD_SIZE{0.6f, 0.5f, 0.6f};
constexpr float BAR_HEIGHT = 2.15f;
constexpr float NAME_HEIGHT = 2.45f;
// The two eyes sit this far either side of the lasers' centre.
constexpr float EYE_SPREAD = 0.12f;
constexpr float BEAM_WIDTH = 0.05f;
constexpr float HIT_EFFECT_OFFSET = 0.05f;
constexpr float HIT_EFFECT_TIME = 0.3f;
// Tiles of the beam textures per world unit of beam.
constexpr float MAIN_TILES_PER_UNIT = 1.0f;
// At the full reach of 20 units the main texture repeats 20 times and the noise 10 times.
constexpr float NOISE_TILES_PER_UNIT = 0.5f;
// The beams stop at scenery and at fighters, never at their own enemy.
constexpr uint32_t LASER_STOPPERS =
    Layers::GROUND_MASK | Layers::Bit(Layers::PLAYER) | Layers::Bit(Layers::PLAYER_GROUP);

// Built on the first call and returned again by each later one, so enemies share it; it is const
// because a change would show on them all.
std::shared_ptr<const engine::AnimatorController> EnemyAnimatorController() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Enemy");
    auto& base = c->AddLayer("Base");
    base.AddState("Move", 1.0f, true);
    base.AddState(Kelvane::Enemies::EnemyAnimator::TAKE_DAMAGE_STATE, EnemyLook::TAKE_DAMAGE_TIME);
    // An exit time of 1 lets the damage state play to its end before Move takes over again.
    base.AddTransition(Kelvane::Enemies::EnemyAnimator::TAKE_DAMAGE_STATE, "Move").WithExitTime(1);
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

// Makes a new material on each call; BuildEnemyTree calls it once and gives the result to both
// beams.
engine::MaterialPtr BeamMaterial() {
  auto material = std::make_shared<engine::Material>("EyeLaserBeam", engine::Color{1, 0.15f, 0.1f, 0.9f},
                                                     engine::Material::RenderMode::Transparent);
  material->SetTexture(Kelvane::EyeLaser::MAIN_TEXT, "laser_beam");
  material->SetTexture(Kelvane::EyeLaser::TEXTURE_NOISE, "laser_noise");
  return material;
}

engine::ParticleEffect& AddEffect(engine::GameObject& parent, const char* name, float duration) {
  engine::GameObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
  auto& effect = object.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(duration);
  return effect;
}

// `side` shifts the beam along the local x axis of the lasers' object: with EYES at (0, 1.5, 0.3),
// the left beam starts at (-0.12, 1.5, 0.3) in the enemy's space.
void AddBeam(engine::GameObject& lasers, const char* name, float side, const engine::MaterialPtr& material) {
  engine::GameObject& beam = lasers.GetScene().CreateObject(name, &lasers.GetTransform());
  beam.GetTransform().SetLocalPosition({side, 0, 0});
  auto& line = beam.AddComponent<engine::LineRenderer>();
  line.SetPositionCount(2);
  line.SetWidth(BEAM_WIDTH);
  line.SetSharedMaterial(material);
  // The beam switches its line on in its first frame, so nothing is drawn before it is aimed.
  line.SetEnabled(false);
  auto& laser = beam.AddComponent<Kelvane::EyeLaser>();
  laser.SetCollisionLayers(LASER_STOPPERS);
  laser.SetMaxLength(EnemyLook::LASER_REACH);
  laser.SetHitOffset(HIT_EFFECT_OFFSET);
  laser.SetMainTextureLength(MAIN_TILES_PER_UNIT);
  laser.SetNoiseTextureLength(NOISE_TILES_PER_UNIT);
  auto& hit = AddEffect(beam, "HitEffect", HIT_EFFECT_TIME);
  hit.SetLooping(true);
  laser.SetHitEffect(&hit);
  laser.SetFlashEffect(&AddEffect(beam, "FlashEffect", HIT_EFFECT_TIME));
}

// Parts are created before the components that take pointers to them: the finder and lasers before
// the attacker, the hit boxes before health.SetDamageables, the body and death effect before
// Enemy. Keep that order when adding parts.
void BuildEnemyTree(engine::GameObject& root) {
  engine::Scene& scene = root.GetScene();
  root.SetLayer(Layers::ENEMY);

  auto& bodyCollider = root.AddComponent<engine::CapsuleCollider>(EnemyLook::BODY_RADIUS, EnemyLook::BODY_HEIGHT);
  bodyCollider.SetCenter(BODY_CENTER);
  bodyCollider.SetEnabled(false);

  engine::GameObject& body = scene.CreateObject("Body", &root.GetTransform());
  body.SetLayer(Layers::ENEMY);
  body.AddComponent<engine::MeshRenderer>().SetMesh("enemy_eye");
  body.SetActive(false);

  auto& info = root.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName("Enemy");
  info.SetView(&BuildNameLabel(root, NAME_HEIGHT));

  root.AddComponent<engine::Animator>().SetController(EnemyAnimatorController());
  root.AddComponent<Kelvane::Enemies::EnemyAnimator>();

  // Both beams hang under one object, so the attacker needs just this transform to reach the pair,
  // and one SetActive covers both.
  engine::GameObject& lasers = scene.CreateObject("Lasers", &root.GetTransform());
  lasers.GetTransform().SetLocalPosition(EnemyLook::EYES);
  const engine::MaterialPtr beamMaterial = BeamMaterial();
  AddBeam(lasers, "BeamLeft", -EYE_SPREAD, beamMaterial);
  AddBeam(lasers, "BeamRight", EYE_SPREAD, beamMaterial);
  lasers.SetActive(false);

  engine::GameObject& detection = scene.CreateObject("DetectionVolume", &root.GetTransform());
  detection.SetLayer(Layers::TRIGGER);
  detection.GetTransform().SetLocalPosition(BODY_CENTER);
  auto& volume = detection.AddComponent<engine::SphereCollider>(EnemyLook::DETECTION_RADIUS);
  volume.SetTrigger(true);
  volume.SetEnabled(false);
  auto& finder = detection.AddComponent<Kelvane::Enemies::EnemyTargetFinder>();

  auto& attacker = root.AddComponent<Kelvane::Enemies::EnemyAttacker>();
  attacker.SetTargetFinder(&finder);
  attacker.SetLasers(&lasers.GetTransform());

  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  agent.SetSpeed(EnemyLook::MOVE_SPEED);
  // The agent takes the capsule's radius and height, so the room it claims matches the body that
  // collides.
  agent.SetRadius(EnemyLook::BODY_RADIUS);
  agent.SetHeight(EnemyLook::BODY_HEIGHT);
  // Off the mesh until spawned, so enemies waiting for their turn are no obstacle to anyone.
  agent.SetEnabled(false);
  root.AddComponent<Kelvane::Enemies::EnemyMover>();

  auto& health = root.AddComponent<Kelvane::EnemyHealth>();
  HealthView& bar = BuildHealthBar(root, BAR_HEIGHT);
  // No bar over an enemy nobody has spawned; the spawn's reset shows it full.
  bar.Slider()->Object().SetActive(false);
  health.SetView(&bar);
  Kelvane::Damageable& hitBody = BuildHitBox(root, "EnemyBody", HIT_BODY_CENTER, HIT_BODY_SIZE);
  Kelvane::Damageable& hitHead = BuildHitBox(root, "EnemyHead", HIT_HEAD_CENTER, HIT_HEAD_SIZE);
  // An unspawned enemy cannot be aimed at; spawning resets its health, which switches them on.
  for (Kelvane::Damageable* box : {&hitBody, &hitHead})
    box->Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
  health.SetDamageables({&hitBody, &hitHead});

  // Starts as a child of the enemy; BuildEnemy moves it out when there is a parent to take it.
  engine::ParticleEffect& death = AddEffect(root, "DeathEffect", EnemyLook::DEATH_EFFECT_TIME);

  auto& enemy = root.AddComponent<Kelvane::Enemies::Enemy>();
  enemy.SetBody(&body.GetTransform());
  enemy.SetDeathVisualEffect(&death);
  // The switch looks Enemy up on its own object in Created, so Enemy must be there by then;
  // without it the switch never subscribes and leaves the collider off.
  root.AddComponent<EnemyBodySwitch>().SetBodyCollider(&bodyCollider);
}

}  // namespace

// One template, made on first use, serves all callers.
const engine::Template& EnemyTemplate() {
  static const engine::Template enemy("Enemy", BuildEnemyTree);
  return enemy;
}

Kelvane::Enemies::Enemy& BuildEnemy(engine::Scene& scene, engine::Transform* parent, const EnemyPlacement& placement) {
  // Placed before its creation hooks run: the mover takes its return point then.
  engine::GameObject& root =
      scene.Instantiate(EnemyTemplate(), placement.position, engine::Quaternion::Identity(), parent);
  root.SetName(placement.name);

  auto* info = root.GetComponent<Kelvane::CharacterInfo>();
  // An empty display name falls back to the object name; otherwise "East Eye 1" is shown for
  // "EnemySpawnerEast Eye 1".
  info->SetCharacterName(placement.displayName.empty() ? placement.name : placement.displayName);
  info->SetNameColor(placement.nameColor);
  // Outside scene building the label took the template's colour at creation already.
  if (engine::Text* label = info->View()) label->SetColor(placement.nameColor.ToColor());

  auto* mover = root.GetComponent<Kelvane::Enemies::EnemyMover>();
  // Patrol values arrive after Instantiate has returned, so the mover's creation hooks can't rely
  // on them.
  mover->SetPatrolCenterPosition(placement.patrolCenter);
  mover->SetPatrolRadius(placement.patrolRadius);

  auto* enemy = root.GetComponent<Kelvane::Enemies::Enemy>();
  // With no parent the effect stays under the enemy and moves with it.
  if (engine::ParticleEffect* death = enemy->DeathVisualEffect(); death && parent)
    death->GetTransform().SetParent(parent, true);
  return *enemy;
}

}  // namespace content
