#pragma once
#include <string>

#include "engine/math/color.h"

namespace engine {
class GameObject;
}

namespace Kelvane::Weapons {
class PickupableWeapon;
}

namespace content {

// What every pick-up has around its PickupableWeapon (already on `root`): the root on the
// trigger layer, a sphere trigger of PICK_UP_RADIUS 1 unit above its foot, and a sign "Sign"
// above it (a world-space board with `label` and a fill of `fillColor` under the progress mask
// "SignMask"). Free or paid as asked, with the mask values of pick-ups. The sign goes away while
// the pick-up is taken.
void BuildPickUpParts(engine::GameObject& root, Kelvane::Weapons::PickupableWeapon& pickUp, const std::string& label,
                      engine::Color fillColor, bool isFree);

}  // namespace content
