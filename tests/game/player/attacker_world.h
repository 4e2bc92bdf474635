#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/weapons/weapon_pick_ups.h"
#include "engine/render/renderer.h"
#include "game/combat/health.h"
#include "game/player/player_animator.h"
#include "game/weapons/weapon.h"
#include "tests/game/weapons/weapons_world.h"

namespace attacker_test {

using Kelvane::Player::PlayerAttacker;
using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponType;
using weapons_test::FighterOptions;
using weapons_test::Target;
using weapons_test::TestOwner;
using weapons_test::WeaponsWorld;

inline constexpr WeaponType ALL_TYPES[] = {WeaponType::Pistol, WeaponType::AssaultRifle, WeaponType::Flamethrower,
                                           WeaponType::Smg1,   WeaponType::Smg2,         WeaponType::Smg3,
                                           WeaponType::Smg4,   WeaponType::Smg5};

// A fighter "Player" at the origin facing +z with a living target "Target" 6 units ahead, and a
// free pick-up of every kind far off to hand over. The log collects every applied hit
// ("Player hits Target for 4") and the attacker's events ("pick up Pistol", "throw").
class AttackerWorld {
 public:
  explicit AttackerWorld(FighterOptions options = {}, engine::Vector3 targetAt = {0, 0, 6})
      : world([this, options, targetAt](engine::Scene& scene) {
          fighter = &weapons_test::BuildFighter(scene, "Player", {0, 0, 0}, options);
          target = weapons_test::BuildTarget(scene, "Target", targetAt);
          float x = -21;
          for (WeaponType type : ALL_TYPES) {
            pickUps[type] = &content::BuildWeaponPickUp(scene, {type, true, false}, {x, 0, 24});
            x += 6;
          }
        }) {
    weapons_test::Revive(target);
    attacker = fighter->attacker;
    Health::OnAnyHit().AddListener(
        [this](const Kelvane::CharacterInfo& dealer, Health& health, float damage, bool killed) {
          std::string line = dealer.CharacterName() + " hits " + health.Object().Name() + " for " +
                             std::to_string(static_cast<int>(damage));
          if (killed) line += ", killed";
          log.push_back(line);
        });
    attacker->OnPickUpWeapon.AddListener(
        [this] { log.push_back("pick up " + Kelvane::Weapons::WeaponTypeName(attacker->CurrentWeaponType())); });
    attacker->OnThrowWeapon.AddListener([this] { log.push_back("throw"); });
  }

  // Sets up the own model of `type` (shooting delay, damage, rounds) and hands that kind over as
  // a clone is handed its weapon: without touching the pick-up.
  Weapon& Arm(WeaponType type, float delay, int damage, int rounds) {
    Weapon* model = attacker->ModelOf(type);
    model->SetShootingDelay(delay);
    model->SetDamage(damage);
    model->SetStartAmoCount(rounds);
    attacker->TrySetNewWeapon(pickUps[type], false);
    log.clear();
    return *model;
  }
  Kelvane::Player::PlayerAnimator& Animator() { return *fighter->Worn().Animator(); }
  std::string ShootingState() {
    return std::string(
        Animator().GetAnimator()->GetCurrentStateInfo(Kelvane::Player::PlayerAnimator::SHOOTING_LAYER_INDEX).name);
  }
  std::string BaseState() {
    return std::string(
        Animator().GetAnimator()->GetCurrentStateInfo(Kelvane::Player::PlayerAnimator::BASE_LAYER_INDEX).name);
  }

  TestOwner* fighter = nullptr;
  PlayerAttacker* attacker = nullptr;
  Target target;
  std::map<WeaponType, Weapon*> pickUps;
  std::vector<std::string> log;
  WeaponsWorld world;
};

}  // namespace attacker_test
