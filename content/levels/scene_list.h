#pragma once
#include <vector>

#include "content/player/player_template.h"

class Health;
namespace Kelvane::Enemies {
class EnemiesHolder;
}

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace content {

inline constexpr int MAIN_MENU_SCENE = 0;
inline constexpr int ARENA_SCENE = 1;
inline constexpr int DEATHMATCH_SCENE = 2;
inline constexpr int TIMER_SCENE = 3;

// Registers the main menu and every level of the level table (content/levels/levels.h) with the
// application's scene manager by build index.
void RegisterScenes(engine::Application& app);

// The builders of the built-in levels, as the level table names them. Each reads its placements
// from the table entry of the scene's build index.
void BuildArena(engine::Scene& scene);
void BuildDeathmatch(engine::Scene& scene);
void BuildTimerLevel(engine::Scene& scene);

// The pieces every level builder uses, in this order: ground and cover first, then
// BuildLevelCommon (camera, services, wallet, the player at the level's start, pools, costume
// zones), BuildLevelWeapons (the ring of pick-ups and the bomb), the level's own pieces (gates,
// flags, bots, ...), and FinishLevel (kill feed and dressing) once every fighter exists.
PlayerRig BuildLevelCommon(engine::Scene& scene);
// The bomb hits whoever `bombTargets` lists: add the level's opponents to it as they are built.
void BuildLevelWeapons(engine::Scene& scene, const PlayerRig& rig, Kelvane::Enemies::EnemiesHolder& bombTargets);
// The list "BombTargets" of the opponents the level's bomb hits, empty.
Kelvane::Enemies::EnemiesHolder& BuildBombTargets(engine::Scene& scene);
void AddBombTargets(Kelvane::Enemies::EnemiesHolder& targets, const std::vector<Health*>& healths);
void FinishLevel(engine::Scene& scene);

}  // namespace content
