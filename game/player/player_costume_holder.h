#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/player/costume.h"
#include "game/player/costume_template.h"

namespace Kelvane::Player {

// Creates and replaces the live costume a fighter wears, as a child of its own object.
class PlayerCostumeHolder : public engine::Component {
 public:
  // The template worn from creation; its root carries a Costume.
  void SetDefaultCostume(const CostumeTemplate* costume) { _defaultCostume = costume; }

  void SpawnDefaultCostume() { SpawnCostume(_defaultCostume); }
  // Destroys the costume worn (at the end of the frame) and puts on a new instance of `costume`.
  void SpawnCostume(const CostumeTemplate* costume);

  const CostumeTemplate* CurrentCostumeReference() const { return _currentCostumeReference; }
  Costume* CurrentCostume() const { return _currentCostume.Get(); }

 private:
  const CostumeTemplate* _defaultCostume = nullptr;
  const CostumeTemplate* _currentCostumeReference = nullptr;
  engine::Handle<Costume> _currentCostume;
};

}  // namespace Kelvane::Player
