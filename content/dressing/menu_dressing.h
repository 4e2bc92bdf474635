#pragma once

namespace engine {
class Scene;
}

namespace content {

// Animator states the menu's pedestal dancers hold, one per pedestal, left to right.
inline constexpr const char* PEDESTAL_DANCES[] = {"Pistol Idle", "Free Fall", "Rifle Idle"};

// The main menu's life: the frame-rate cap, three costumed dancers on pedestals in front of the
// camera ("Pedestal_0".., each "Dancer_0".. with its PedestalDancer on the costume's model), and
// "Smiles", which pops a smile above one of them now and then.
void BuildMenuDressing(engine::Scene& scene);

}  // namespace content
