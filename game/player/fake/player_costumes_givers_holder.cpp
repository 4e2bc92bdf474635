/*
 * Keeps costume zones by handle and gives their positions by index. A zone that is gone keeps its
 * slot, so the indices bots hold stay valid.
 */
#include "game/player/fake/player_costumes_givers_holder.h"

#include "game/player/costume_giver.h"

namespace Kelvane::Player {

void PlayerCostumesGiversHolder::SetCostumeGivers(const std::vector<CostumeGiver*>& givers) {
  _costumeGivers.clear();
  for (CostumeGiver* giver : givers) AddCostumeGiver(giver);
}

void PlayerCostumesGiversHolder::AddCostumeGiver(CostumeGiver* giver) {
  // Null entries are skipped and take no index.
  if (giver) _costumeGivers.emplace_back(giver);
}

std::vector<CostumeGiver*> PlayerCostumesGiversHolder::CostumeGivers() const {
  std::vector<CostumeGiver*> out;
  // Zones gone are left out, so places here can differ from GetCostumePosition's indices: with the
  // second of three gone, the third comes out at 1 but keeps index 2 there.
  for (const auto& giver : _costumeGivers)
    if (CostumeGiver* g = giver.Get()) out.push_back(g);
  return out;
}

engine::Vector3 PlayerCostumesGiversHolder::GetCostumePosition(int costumeIndex) const {
  if (costumeIndex < 0 || costumeIndex >= GetCostumesCount()) return engine::Vector3::Zero();
  const CostumeGiver* giver = _costumeGivers[static_cast<size_t>(costumeIndex)].Get();
  return giver ? giver->GetTransform().Position() : engine::Vector3::Zero();
}

}  // namespace Kelvane::Player
