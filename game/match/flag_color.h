#pragma once

namespace Kelvane {

// Team colours of the fighters that fight over flags; the values are stored with scene content.
// Yellow is the player's team.
enum class FlagColor : int {
  Gray = 0,
  Red = 1,
  Yellow = 2,
  Blue = 3,
  DarkBlue = 4,
};

}  // namespace Kelvane
