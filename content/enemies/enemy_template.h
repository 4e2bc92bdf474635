#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
class Template;
class Transform;
}  // namespace engine

namespace Kelvane::Enemies {
class Enemy;
}

namespace content {

// Sizes and settings of the scripted enemy (world units, seconds).
struct EnemyLook {
  static constexpr float BODY_RADIUS = 0.45f;
  static constexpr float BODY_HEIGHT = 1.8f;
  // Where the eye lasers leave the body, in the enemy's local space.
  static constexpr engine::Vector3 EYES{0, 1.5f, 0.3f};
  static constexpr float DETECTION_RADIUS = 8.0f;
  static constexpr float LASER_REACH = 20.0f;
  static constexpr float MOVE_SPEED = 2.5f;
  static constexpr float DEATH_EFFECT_TIME = 1.5f;
  static constexpr float TAKE_DAMAGE_TIME = 0.4f;
};

// The scripted enemy "Enemy", dead until a spawner brings it to life:
// - root on the enemy layer: Enemy, CharacterInfo, EnemyAnimator with an Animator ("Move",
//   "Take Damage"), EnemyAttacker (5 s, 55 damage), a navigation agent (off until spawned),
//   EnemyMover, EnemyHealth of 100, and a solid body capsule that is in the world only while
//   the enemy lives (EnemyBodySwitch);
// - "Body": the visible model, active only while the enemy lives;
// - hit boxes "EnemyBody" and "EnemyHead" (off until spawned), the health bar and the name label;
// - "Lasers" (inactive) at the eyes with two beams "BeamLeft" and "BeamRight", each an EyeLaser
//   with its line, hit effect "HitEffect" and flash "FlashEffect", stopped by scenery and fighters;
// - "DetectionVolume": the target finder's sphere trigger (off until spawned);
// - "DeathEffect": the effect played on the ground where it died.
const engine::Template& EnemyTemplate();

// Where an enemy stands and patrols.
struct EnemyPlacement {
  // The object's name, for scripts.
  std::string name;
  // World position it stands at when created and returns to at each death.
  engine::Vector3 position;
  engine::Vector3 patrolCenter;
  float patrolRadius = 10.0f;
  engine::Color32 nameColor{230, 60, 60, 255};
  // The fighter's shown name (kill feed, label over its head); the object's name when empty.
  std::string displayName{};
};

// An enemy from the template under `parent` (a spawner), named and placed. Its death effect is
// moved under `parent` too, so that it stays where the enemy died while the enemy walks on.
Kelvane::Enemies::Enemy& BuildEnemy(engine::Scene& scene, engine::Transform* parent, const EnemyPlacement& placement);

}  // namespace content
