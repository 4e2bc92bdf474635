#pragma once
#include <string_view>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane::Gates {
class Gate;
class GatesAdViewEnabler;
}  // namespace Kelvane::Gates

namespace content {

// The gates of a level. A gate is a frame the player runs through: a trigger box on the trigger
// layer filling the opening (GATE_SIZE, standing on the ground at its position, the opening
// across the gate's local x), two posts and a beam without colliders, a tinted panel in the
// opening, and a sign on a world-space canvas above the beam ("GateSign"): the title ("SignTitle":
// "+2", "x2", "DRONE", "SPEED" or "INVISIBLE"), the cooldown mask ("CooldownMask" over
// "CooldownFill"), whose top padding runs from GATE_MASK_MIN (empty) at the start of a cooldown to
// GATE_MASK_MAX (full, also at rest), and the "ad" badge ("AdsView", hidden until the first grant
// of the level).
enum class GateKind { AddClones, MultiplyClones, Drones, SpeedUp, Invisibility };

inline constexpr engine::Vector3 GATE_SIZE{3.0f, 3.0f, 1.0f};
inline constexpr float GATE_MASK_MIN = 100.0f;
inline constexpr float GATE_MASK_MAX = 0.0f;

// One gate as a level places it.
struct GateSettings {
  GateKind kind = GateKind::AddClones;
  // The object name, for scripts to go to.
  const char* name = "";
  // Offset from the row's centre along the row (world units; the row runs along its local x).
  float offset = 0;
  // Cools down for 3 s after each paid request of its kind (clone and drone gates only).
  bool isHasDelay = false;
  // Clones added, or the multiplier (clone gates only).
  int value = 2;
};

// The template of a gate kind ("AddClonesGate", "MultiplyClonesGate", "DroneSpawnGate",
// "SpeedUpGate", "InvisibilityGate") with the kind's default settings.
const engine::Template& GateTemplate(GateKind kind);
// One gate at `position` (its foot on the ground), the opening facing along `yaw` (degrees).
Kelvane::Gates::Gate& BuildGate(engine::Scene& scene, const GateSettings& settings, engine::Vector3 position,
                                float yaw = 0);

// The standard row, left to right seen from the player's start:
//   "Gate_Invisibility" (-8), "Gate_Drones" (-4, cools down), "Gate_AddClones" (0, +2, cools
//   down), "Gate_MultiplyClones" (+4, x2, cools down), "Gate_SpeedUp" (+8).
const std::vector<GateSettings>& StandardGates();

struct GatesPlacement {
  // Middle of the row on the ground; the openings face along `yaw` (degrees), the row runs
  // across it.
  engine::Vector3 centre;
  float yaw = 0;
};

struct Gates {
  // In row order.
  std::vector<Kelvane::Gates::Gate*> gates;
  // "GatesAdViewEnabler", listing every gate of the row.
  Kelvane::Gates::GatesAdViewEnabler* enabler = nullptr;
  Kelvane::Gates::Gate* Find(std::string_view name) const;
};

// One gate where a level puts it: its foot on the ground at `position`, the opening facing
// along `yaw` (degrees); the settings' row offset is not used.
struct PlacedGate {
  GateSettings settings;
  engine::Vector3 position;
  float yaw = 0;
};

// Builds `gates` as a row at `placement` and the badge enabler listing them all.
Gates BuildGates(engine::Scene& scene, const GatesPlacement& placement,
                 const std::vector<GateSettings>& gates = StandardGates());
// Builds each gate at its own place, and the badge enabler listing them all.
Gates BuildGates(engine::Scene& scene, const std::vector<PlacedGate>& gates);

}  // namespace content
