#pragma once
#include "engine/math/vector3.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane::Player {
class CostumeGiver;
}

namespace content {

// The four costume zones of a level. Each is its own template and carries its own object name:
// - free: "CostumeZone_Ninja" (template "FreeCostumeZone"), Costume_Ninja at entry;
// - paid: "CostumeZone_Knight" ("PaidCostumeZone"), Costume_Knight after the stay;
// - reward: "CostumeZone_Astronaut" ("RewardCostumeZone"), Costume_Astronaut after the stay and
//   a rewarded advertisement (the costume is a reward costume);
// - giant: "CostumeZone_Giant" ("GiantCostumeZone"), Costume_Giant as a giant after the stay.
// A zone is a trigger box on the trigger layer (ZONE_SIZE, standing on the ground at its
// position) with a pad ("ZonePad") and a sign on a world-space canvas ("ZoneSign") above it:
// title ("SignTitle"), tag ("SignTag": FREE, STAY, AD or GIANT) and the progress mask
// ("ProgressMask" over "ProgressFill"), whose top padding runs from ZONE_MASK_MIN (empty) at the
// start of a stay to ZONE_MASK_MAX (full, also at rest).
enum class CostumeZoneKind { Free, Paid, Reward, Giant };

inline constexpr engine::Vector3 ZONE_SIZE{3.0f, 2.5f, 3.0f};
inline constexpr float ZONE_MASK_MIN = 140.0f;
inline constexpr float ZONE_MASK_MAX = 0.0f;

struct CostumeZones {
  Kelvane::Player::CostumeGiver* free = nullptr;
  Kelvane::Player::CostumeGiver* paid = nullptr;
  Kelvane::Player::CostumeGiver* reward = nullptr;
  Kelvane::Player::CostumeGiver* giant = nullptr;
};

// Where a level's zones stand (ground positions), and which way their signs face (degrees).
struct CostumeZonePlaces {
  engine::Vector3 free, paid, reward, giant;
  float yaw = 0;
};

const engine::Template& CostumeZoneTemplate(CostumeZoneKind kind);
// The object name a zone of this kind gets in a level.
const char* CostumeZoneName(CostumeZoneKind kind);
// Builds the four zones at `places`.
CostumeZones BuildCostumeZones(engine::Scene& scene, const CostumeZonePlaces& places);

}  // namespace content
