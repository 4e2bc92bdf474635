#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {
class Button;
class ParticleEffect;
class Scene;
class Transform;
}  // namespace engine

namespace Kelvane {
class Leaderboard;
namespace Core {
class LevelTimer;
}
}  // namespace Kelvane

namespace content {

// One leaderboard row: the fighter's shown name and colour, and whether it is the player's row.
struct LeaderboardEntry {
  std::string name;
  engine::Color32 color;
  bool isPlayer = false;
};

// The rows of every fighter in the scene so far: each CharacterInfo with a Health beside it,
// in creation order, the player's (IsMain) marked.
std::vector<LeaderboardEntry> FighterEntries(const engine::Scene& scene);

// What the lead binds of the leaderboard.
struct LeaderboardParts {
  Kelvane::Leaderboard* leaderboard = nullptr;
  // Big-board buttons, in the order they pop in: "X2MoneyButton" (nothing bound: the "x2 money"
  // reward goes here), "RestartButton" (reloads the level), "BigBoardMenuButton" (main menu).
  engine::Button* x2MoneyButton = nullptr;
  engine::Button* restartButton = nullptr;
  engine::Button* menuButton = nullptr;
  engine::ParticleEffect* fireworks = nullptr;
};

// Place colours of the board's rows.
inline constexpr engine::Color FIRST_PLACE_COLOR{1.0f, 0.84f, 0.0f, 1};
inline constexpr engine::Color SECOND_PLACE_COLOR{0.78f, 0.8f, 0.84f, 1};
inline constexpr engine::Color THIRD_PLACE_COLOR{0.85f, 0.52f, 0.25f, 1};

// The leaderboard under the screen canvas `canvas`: the small board "SmallBoard" (top left,
// rows "LeaderboardRow_<name>" in its grid "SmallBoardGrid", each with "PlaceText", "NameText",
// "KillsText" and "MoneyText"), the hidden big board "BigBoard" with its grid "BigBoardGrid",
// fireworks "Fireworks" and its three buttons, and the "Leaderboard" object itself, run by `timer`.
LeaderboardParts BuildLeaderboard(engine::Scene& scene, engine::Transform& canvas, Kelvane::Core::LevelTimer* timer,
                                  const std::vector<LeaderboardEntry>& entries);

}  // namespace content
