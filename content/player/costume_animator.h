#pragma once
#include <memory>

namespace engine {
class AnimatorController;
}

namespace content {

// The animator controller every costume model plays, built on first use and shared for the
// application's life. Base layer 0: locomotion sets for unarmed (-1), pistol (0) and rifle (1)
// chosen by "locomotionType" when "changeWeapon" fires, each idle / walk / run by "locomotion";
// jump, free fall, landing, "Unarmed Attack" and death. Shooting layer 1: an empty state and the
// "Pistol Shoot" and "Assault Rifle Shoot" clips, which return to it when they end.
std::shared_ptr<const engine::AnimatorController> CostumeAnimatorController();

}  // namespace content
