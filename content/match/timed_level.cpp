/*
 * Assembles the match interface under one canvas: countdown, menu button, the object that stops
 * play, and the leaderboard. The timer is built first because the stopping components and the
 * board are all handed a pointer to it, and it is what links them at the end of the match. The
 * build order also sets the drawing order and the order in which the parts hook up to the timer.
 * The caller gets plain pointers to the built components.
 */
#include "content/match/timed_level.h"

#include "content/match/match_end.h"
#include "content/match/match_widgets.h"
#include "content/object_names.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/level_timer.h"
#include "game/core/level_timer_view.h"
#include "game/core/level_with_timer.h"
#include "game/core/scene_loader.h"
#include "game/player/player_input.h"

namespace content {

namespace {

// The timer's box is anchored by its top centre, so with the size below it spans 120 units to each
// side of the middle and from 140 to 230 below the top edge.
constexpr engine::Vector2 TIMER_POSITION{0, -140};  // from the top centre, below the banner's place
constexpr engine::Vector2 TIMER_SIZE{240, 90};
constexpr engine::Vector2 MENU_BUTTON_POSITION{40, -40};  // from the top left corner
constexpr engine::Vector2 MENU_BUTTON_SIZE{180, 90};

Kelvane::Core::LevelTimer& BuildTimer(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& object = scene.CreateObject("LevelTimer", &canvas);
  match::AnchoredRect(object, {0.5f, 1}, TIMER_POSITION, TIMER_SIZE);
  object.AddComponent<engine::Image>().SetColor({0, 0, 0, 0.4f});
  auto& view = object.AddComponent<Kelvane::Core::LevelTimerView>();
  // The view writes into a label that fills the whole box, band 0 to 1; the label is a child, so
  // it draws over the dark background.
  view.SetTimerText(&match::BuildLabel(scene, object.GetTransform(), "TimerText", 0, 1));
  return object.AddComponent<Kelvane::Core::LevelTimer>();
}

}  // namespace

engine::Button& BuildMainMenuButton(engine::Scene& scene, engine::Transform& canvas) {
  engine::Button& button = match::BuildButton(scene, canvas, ObjectNames::MAIN_MENU_BUTTON, "Menu", {0, 1},
                                              MENU_BUTTON_POSITION, MENU_BUTTON_SIZE, {0.9f, 0.6f, 0.2f, 0.9f});
  // The loader is looked up at the click, so this button can be built before the scene has one.
  match::BindToSceneLoader(button, &Kelvane::Core::SceneLoader::LoadMainMenu);
  return button;
}

engine::Button& BuildMatchMenuButton(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("MatchCanvas");
  root.AddComponent<engine::Canvas>().SetSortOrder(MATCH_CANVAS_SORT_ORDER);
  return BuildMainMenuButton(scene, root.GetTransform());
}

TimedLevel BuildTimedLevel(engine::Scene& scene, Kelvane::Player::PlayerInput* playerInput,
                           const std::vector<LeaderboardEntry>& entries) {
  engine::GameObject& root = scene.CreateObject("MatchCanvas");
  root.AddComponent<engine::Canvas>().SetSortOrder(MATCH_CANVAS_SORT_ORDER);
  engine::Transform& canvas = root.GetTransform();

  TimedLevel level;
  level.timer = &BuildTimer(scene, canvas);
  // Built ahead of LevelWithTimer, which needs the button's pointer below.
  level.mainMenuButton = &BuildMainMenuButton(scene, canvas);

  engine::GameObject& stop = scene.CreateObject("LevelWithTimer", &canvas);
  level.level = &stop.AddComponent<Kelvane::Core::LevelWithTimer>();
  // LevelWithTimer gets the timer before MatchEnd does; keep these calls in this order, as each
  // may add its handler to the timer when it is set.
  level.level->SetTimer(level.timer);
  level.level->SetPlayerInput(playerInput);
  level.level->SetMainMenuButton(level.mainMenuButton);
  // Before the board, so the match is over when the board opens.
  level.matchEnd = &stop.AddComponent<MatchEnd>();
  level.matchEnd->SetTimer(level.timer);

  // The big board comes last so it draws over the timer and the menu button.
  level.leaderboard = BuildLeaderboard(scene, canvas, level.timer, entries);
  return level;
}

// The rows are fixed at this call: a fighter created afterwards is not among the entries passed
// on.
TimedLevel BuildTimedLevel(engine::Scene& scene, Kelvane::Player::PlayerInput* playerInput) {
  return BuildTimedLevel(scene, playerInput, FighterEntries(scene));
}

}  // namespace content
