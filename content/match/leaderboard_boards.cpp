/*
 * Builds the leaderboard interface of a timed match: a small board in the top left corner, and a
 * full-screen big board with a title, fireworks and three buttons that starts out invisible. The
 * rows are made once, in the small board's grid, from the entries given; the big board's grid is
 * left empty. The pieces are then handed to one Leaderboard component together with the timer, and
 * the caller gets pointers to the parts it may still need to wire up.
 */
#include "content/match/leaderboard_boards.h"

#include "content/match/match_widgets.h"
#include "content/object_names.h"
#include "engine/core/scene.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/core/scene_loader.h"
#include "game/match/leaderboard.h"
#include "game/match/leaderboard_string.h"
#include "game/match/leaderboard_string_view.h"

namespace content {

namespace {

using engine::Vector2;
using match::AnchoredRect;
using match::BuildLabel;

// From the top left corner, below the menu button and the countdowns under it.
constexpr Vector2 SMALL_BOARD_POSITION{40, -300};
constexpr Vector2 SMALL_ROW_SIZE{420, 44};
constexpr Vector2 BIG_ROW_SIZE{720, 64};
constexpr float ROW_SPACING = 4;
constexpr Vector2 BIG_BOARD_BUTTON_SIZE{260, 110};
constexpr float BIG_BOARD_BUTTONS_Y = 80;  // above the bottom of the screen
constexpr engine::Color ROW_BACKGROUND{0, 0, 0, 0.45f};
constexpr engine::Color PLAYER_ROW_BACKGROUND{0.15f, 0.35f, 0.8f, 0.6f};
constexpr engine::Color BIG_BOARD_BACKGROUND{0.05f, 0.05f, 0.1f, 0.85f};
constexpr float FIREWORKS_SECONDS = 2.0f;

engine::GridLayout& AddRowGrid(engine::GameObject& object, Vector2 cell) {
  auto& grid = object.AddComponent<engine::GridLayout>();
  grid.SetCellSize(cell);
  grid.SetSpacing({0, ROW_SPACING});
  grid.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, 1);
  return grid;
}

// The string component is told who the row is for, and the view holds the labels that show it; the
// two are linked here, so a row needs both.
Kelvane::LeaderboardString& BuildRow(engine::Scene& scene, engine::Transform& grid, const LeaderboardEntry& entry) {
  engine::GameObject& row = scene.CreateObject("LeaderboardRow_" + entry.name, &grid);
  auto& rect = row.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta(SMALL_ROW_SIZE);
  row.AddComponent<engine::Image>().SetColor(entry.isPlayer ? PLAYER_ROW_BACKGROUND : ROW_BACKGROUND);
  auto& view = row.AddComponent<Kelvane::LeaderboardStringView>();
  view.SetPlaceColors(FIRST_PLACE_COLOR, SECOND_PLACE_COLOR, THIRD_PLACE_COLOR);
  auto& string = row.AddComponent<Kelvane::LeaderboardString>();
  string.SetView(&view);
  string.SetIsPlayer(entry.isPlayer);
  string.SetCharacterName(entry.name);

  engine::Transform& t = row.GetTransform();
  // The four bands meet without gaps and fill the 420-unit row: about 50 units for the place, 181
  // for the name, 63 for the kills and 126 for the money. As they are shares, they widen with the
  // row in a larger cell.
  view.SetPlaceText(&BuildLabel(scene, t, "PlaceText", 0.0f, 0.12f));
  // The name and its colour are written at build time; the other three labels are given no text
  // here.
  view.SetNameText(&BuildLabel(scene, t, "NameText", 0.12f, 0.55f, entry.name, entry.color.ToColor()));
  view.SetKillsText(&BuildLabel(scene, t, "KillsText", 0.55f, 0.7f));
  view.SetMoneyText(&BuildLabel(scene, t, "MoneyText", 0.7f, 1.0f));
  return string;
}

engine::Button& BuildBigBoardButton(engine::Scene& scene, engine::Transform& board, const char* name, const char* label,
                                    float x, engine::Color face) {
  engine::Button& button =
      match::BuildButton(scene, board, name, label, {0.5f, 0}, {x, BIG_BOARD_BUTTONS_Y}, BIG_BOARD_BUTTON_SIZE, face);
  // Popped in when the match ends.
  button.GetTransform().SetLocalScale({0, 0, 0});
  return button;
}

}  // namespace

// A CharacterInfo counts as a fighter when a Health sits on the same object; others are skipped,
// while inactive fighters are included. The list is a snapshot, so take it once the fighters are
// built.
std::vector<LeaderboardEntry> FighterEntries(const engine::Scene& scene) {
  std::vector<LeaderboardEntry> entries;
  std::vector<Kelvane::CharacterInfo*> infos;
  scene.FindComponents<Kelvane::CharacterInfo>(infos, true);
  for (const Kelvane::CharacterInfo* info : infos)
    if (info->GetComponent<Health>()) entries.push_back({info->CharacterName(), info->NameColor(), info->IsMain()});
  return entries;
}

// The returned pointers refer to components that belong to scene objects, so they last no longer
// than those objects do.
LeaderboardParts BuildLeaderboard(engine::Scene& scene, engine::Transform& canvas, Kelvane::Core::LevelTimer* timer,
                                  const std::vector<LeaderboardEntry>& entries) {
  LeaderboardParts parts;

  engine::GameObject& smallBoard = scene.CreateObject("SmallBoard", &canvas);
  // The height is fixed by the entries given now: five rows take 5 * (44 + 4) = 240 units, and no
  // entries give a board of zero height.
  const float boardHeight = static_cast<float>(entries.size()) * (SMALL_ROW_SIZE.y + ROW_SPACING);
  AnchoredRect(smallBoard, {0, 1}, SMALL_BOARD_POSITION, {SMALL_ROW_SIZE.x, boardHeight});
  engine::GameObject& smallGridObject = scene.CreateObject("SmallBoardGrid", &smallBoard.GetTransform());
  match::BandRect(smallGridObject, 0, 1);
  engine::GridLayout& smallGrid = AddRowGrid(smallGridObject, SMALL_ROW_SIZE);
  std::vector<Kelvane::LeaderboardString*> rows;
  rows.reserve(entries.size());
  for (const LeaderboardEntry& entry : entries) rows.push_back(&BuildRow(scene, smallGridObject.GetTransform(), entry));

  // The big board covers the screen, invisible and letting presses through until the match ends.
  engine::GameObject& bigBoard = scene.CreateObject("BigBoard", &canvas);
  match::BandRect(bigBoard, 0, 1);
  // The three settings belong together: with alpha 0 alone, the unseen board would still catch
  // presses all over the screen.
  auto& group = bigBoard.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksPointerEvents(false);
  auto& backdrop = bigBoard.AddComponent<engine::Image>();
  backdrop.SetColor(BIG_BOARD_BACKGROUND);
  // Once the group blocks pointer events, the backdrop takes the presses that miss the buttons, so
  // they do not reach what lies beneath.
  backdrop.SetPointerTarget(true);
  engine::Transform& board = bigBoard.GetTransform();
  engine::GameObject& title = scene.CreateObject("BigBoardTitle", &board);
  AnchoredRect(title, {0.5f, 1}, {0, -60}, {720, 100});
  title.AddComponent<engine::Text>().SetText("Time's up!");
  engine::GameObject& bigGridObject = scene.CreateObject("BigBoardGrid", &board);
  // The big rows need their own height: five entries take 5 * (64 + 4) = 340 units.
  const float bigHeight = static_cast<float>(entries.size()) * (BIG_ROW_SIZE.y + ROW_SPACING);
  AnchoredRect(bigGridObject, {0.5f, 1}, {0, -180}, {BIG_ROW_SIZE.x, bigHeight});
  engine::GridLayout& bigGrid = AddRowGrid(bigGridObject, BIG_ROW_SIZE);
  // Starts disabled and is not switched on here; the leaderboard receives it below.
  bigGrid.SetEnabled(false);

  engine::GameObject& fireworks = scene.CreateObject("Fireworks", &board);
  AnchoredRect(fireworks, {0.5f, 0.5f}, {0, 0}, {720, 720});
  parts.fireworks = &fireworks.AddComponent<engine::ParticleEffect>();
  parts.fireworks->SetDuration(FIREWORKS_SECONDS);

  // No listener is attached to this button here; it goes back in the parts so that the caller can
  // decide what a press does. The three buttons stand 300 units apart and are 260 wide, which
  // leaves gaps of 40.
  parts.x2MoneyButton =
      &BuildBigBoardButton(scene, board, ObjectNames::X2_MONEY_BUTTON, "x2 money", 0, {0.2f, 0.75f, 0.3f, 1});
  parts.restartButton =
      &BuildBigBoardButton(scene, board, ObjectNames::RESTART_BUTTON, "Play again", 300, {0.3f, 0.6f, 1, 1});
  parts.menuButton =
      &BuildBigBoardButton(scene, board, ObjectNames::BIG_BOARD_MENU_BUTTON, "Menu", -300, {0.9f, 0.6f, 0.2f, 1});
  match::BindToSceneLoader(*parts.restartButton, &Kelvane::Core::SceneLoader::ReloadLevel);
  match::BindToSceneLoader(*parts.menuButton, &Kelvane::Core::SceneLoader::LoadMainMenu);

  // The component sits on an object of its own beside the two boards, so deactivating either board
  // would not deactivate it.
  engine::GameObject& object = scene.CreateObject("Leaderboard", &canvas);
  auto& leaderboard = object.AddComponent<Kelvane::Leaderboard>();
  leaderboard.SetTimer(timer);
  leaderboard.SetSmallBoard(&smallBoard);
  leaderboard.SetSmallBoardGrid(&smallGrid);
  leaderboard.SetSmallBoardStrings(rows);
  leaderboard.SetBigBoardCanvasGroup(&group);
  leaderboard.SetBigBoardGrid(&bigGrid);
  leaderboard.SetFireworksEffect(parts.fireworks);
  leaderboard.SetButtons({parts.x2MoneyButton, parts.restartButton, parts.menuButton});
  parts.leaderboard = &leaderboard;
  return parts;
}

}  // namespace content
