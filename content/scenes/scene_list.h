#pragma once

namespace engine {
class Application;
}

namespace content {

inline constexpr int MAIN_MENU_SCENE = 0;
inline constexpr int ARENA_SCENE = 1;
inline constexpr int DEATHMATCH_SCENE = 2;
inline constexpr int TIMER_SCENE = 3;

// Registers the four scenes with the application's scene manager by build index.
void RegisterScenes(engine::Application& app);

}  // namespace content
