#pragma once
#include <vector>

#include "engine/math/color.h"

namespace Kelvane::Player {
class CostumeTemplate;
}

namespace content {

// The costumes fighters wear. Each is a template made once and kept for the process, compared by
// identity; its name is what reward placements carry.
struct CostumeLook {
  const char* name;
  engine::Color body;
  engine::Color trim;
  bool isReward;
};

const Kelvane::Player::CostumeTemplate& DefaultCostume();
// Every costume of the game, the default first.
const std::vector<const Kelvane::Player::CostumeTemplate*>& AllCostumes();
// The costume of that template name, or null.
const Kelvane::Player::CostumeTemplate* FindCostume(const char* name);

}  // namespace content
