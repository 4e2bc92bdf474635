#pragma once
// The stand-in player that group tests give a clones or drones controller: "You", the main
// character, on the player's capsule with its health; when dressed, the default costume and a
// fighter's weapons as clones are handed them (no finder); then its group.
#include "content/player/costumes.h"
#include "content/player/player_group.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/scene.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "tests/support/player_capsule.h"

namespace test_support {

struct GroupPlayer {
  engine::GameObject* object = nullptr;
  engine::CharacterMover* mover = nullptr;
  Kelvane::CharacterInfo* info = nullptr;
  PlayerHealth* health = nullptr;
  // Only on a dressed player.
  Kelvane::Player::PlayerCostumeHolder* holder = nullptr;
  Kelvane::Player::PlayerAttacker* attacker = nullptr;
  content::PlayerGroup group;
};

inline GroupPlayer BuildGroupPlayer(engine::Scene& scene, engine::Vector3 position,
                                    const content::PlayerGroupSettings& group, bool dressed) {
  GroupPlayer p;
  p.object = &scene.CreateObject("Player");
  p.mover = &AddPlayerCapsule(*p.object, position);
  p.info = &p.object->AddComponent<Kelvane::CharacterInfo>();
  p.info->SetCharacterName("You");
  p.info->SetIsMain(true);
  p.health = &p.object->AddComponent<PlayerHealth>();
  if (dressed) {
    p.holder = &p.object->AddComponent<Kelvane::Player::PlayerCostumeHolder>();
    p.holder->SetDefaultCostume(&content::DefaultCostume());
    content::FighterWeaponsSettings weapons;
    weapons.withFinder = false;
    p.attacker = &content::EquipFighterWeapons(*p.object, weapons);
  }
  p.group = content::AddPlayerGroup(*p.object, scene, group);
  return p;
}

}  // namespace test_support
