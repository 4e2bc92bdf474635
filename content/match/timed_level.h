#pragma once
#include <vector>

#include "content/match/leaderboard_boards.h"

namespace engine {
class Button;
class Scene;
class Transform;
}  // namespace engine

namespace Kelvane::Core {
class LevelTimer;
class LevelWithTimer;
}  // namespace Kelvane::Core
namespace Kelvane::Player {
class PlayerInput;
}

namespace content {

class MatchEnd;

// What the lead binds of the timed level.
struct TimedLevel {
  Kelvane::Core::LevelTimer* timer = nullptr;
  Kelvane::Core::LevelWithTimer* level = nullptr;
  // On the same object: what else stops when the time is up.
  MatchEnd* matchEnd = nullptr;
  // The in-match "MainMenuButton" (top left), hidden when the time is up.
  engine::Button* mainMenuButton = nullptr;
  LeaderboardParts leaderboard;
};

inline constexpr int MATCH_CANVAS_SORT_ORDER = 10;

// The timed level's interface in a screen canvas "MatchCanvas": the countdown "LevelTimer" with its
// label "TimerText" (top centre, DEFAULT_LEVEL_TIME seconds), "LevelWithTimer" (stops
// `playerInput` when the time is up, and with its MatchEnd every fighter's attacks and hits), the in-match
// "MainMenuButton", and the leaderboard with one row per entry and its big board (BuildLeaderboard).
TimedLevel BuildTimedLevel(engine::Scene& scene, Kelvane::Player::PlayerInput* playerInput,
                           const std::vector<LeaderboardEntry>& entries);
// The same with a row for every fighter built so far (FighterEntries): build it after the fighters.
TimedLevel BuildTimedLevel(engine::Scene& scene, Kelvane::Player::PlayerInput* playerInput);

// The in-match "MainMenuButton" (top left of `canvas`), loading the main menu when clicked.
engine::Button& BuildMainMenuButton(engine::Scene& scene, engine::Transform& canvas);
// The same button in a screen canvas "MatchCanvas" of its own, for levels without a timer.
engine::Button& BuildMatchMenuButton(engine::Scene& scene);

}  // namespace content
