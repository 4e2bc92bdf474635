#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector3.h"

namespace Kelvane::Player {

class CostumeGiver;

// The scene's list of costume zones that bots choose from.
class PlayerCostumesGiversHolder : public engine::Component {
 public:
  // Scene settings.
  void SetCostumeGivers(const std::vector<CostumeGiver*>& givers);
  void AddCostumeGiver(CostumeGiver* giver);
  // The zones still in the scene, in list order.
  std::vector<CostumeGiver*> CostumeGivers() const;

  int GetCostumesCount() const { return static_cast<int>(_costumeGivers.size()); }
  // World position of the zone at that index; the origin for an index off the list or a zone gone.
  engine::Vector3 GetCostumePosition(int costumeIndex) const;

 private:
  std::vector<engine::Handle<CostumeGiver>> _costumeGivers;
};

}  // namespace Kelvane::Player
