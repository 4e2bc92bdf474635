#pragma once
#include <cstdint>

#include "content/layers.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace Kelvane::Player {
class PlayerAttacker;
}
namespace Kelvane::UI {
class CustomAttackButton;
}

namespace content {

struct FighterWeaponsSettings {
  // The player and the bots find pick-ups they walk into; clones are handed their weapons.
  bool withFinder = true;
  // What a bare-handed blow can strike.
  uint32_t unarmedAttackTargetLayers = Layers::Bit(Layers::HIT_BOX);
  // The player's bare-handed cooldown display and attack button (see BuildAttackCooldown).
  engine::Image* cooldownView = nullptr;
  engine::Button* attackButton = nullptr;
};

// Gives a fighter its PlayerAttacker (and, with withFinder, its WeaponFinder), its own hidden
// model of every weapon kind under its root, the muzzle flash "MuzzleFlash" and the flame
// "Flame" (on the flamethrower's muzzle, off until it fires). The owner still hands the attacker
// its animator and identity (Initialize) and hangs the models on its costume (EquipWeapons).
Kelvane::Player::PlayerAttacker& EquipFighterWeapons(engine::GameObject& fighter,
                                                     const FighterWeaponsSettings& settings = {});

// What the attacker needs of the attack button for the bare-handed cooldown.
struct AttackCooldown {
  engine::Image* view = nullptr;
  engine::Button* button = nullptr;
};

// Puts a pressable state (an engine Button) on the attack button's object and a darkening
// "AttackCooldown" image over it whose fill shows the cooldown left (empty at rest).
AttackCooldown BuildAttackCooldown(Kelvane::UI::CustomAttackButton& attackButton);

}  // namespace content
