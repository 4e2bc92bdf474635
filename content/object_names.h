#pragma once
// The names of the objects content builds that the programs and the tests find by name: the
// player's character name, the on-screen controls and the buttons that change scenes. Traces and
// input scripts carry these texts: each stays as it is.

namespace content::ObjectNames {

// The player's character name, as kills, the kill feed and the leaderboard show it.
inline constexpr const char* PLAYER_CHARACTER = "You";

// The player's on-screen controls.
inline constexpr const char* JOYSTICK = "Joystick";
inline constexpr const char* JUMP = "Jump";
inline constexpr const char* ATTACK = "Attack";

// The main menu's level buttons, as the level table names them.
inline constexpr const char* ARENA_BUTTON = "ArenaButton";
inline constexpr const char* DEATHMATCH_BUTTON = "DeathmatchButton";
inline constexpr const char* TIMER_BUTTON = "TimerButton";

// A level's button back to the main menu, and the timed level's big board's buttons.
inline constexpr const char* MAIN_MENU_BUTTON = "MainMenuButton";
inline constexpr const char* BIG_BOARD_MENU_BUTTON = "BigBoardMenuButton";
inline constexpr const char* RESTART_BUTTON = "RestartButton";
inline constexpr const char* X2_MONEY_BUTTON = "X2MoneyButton";

}  // namespace content::ObjectNames
