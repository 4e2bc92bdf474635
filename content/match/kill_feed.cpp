/*
 * Builds the kill feed as two objects with the same rect: a feed carrying a one-column grid and
 * the board, and a pool holding ready-made rows. The rows are created under the pool and handed to
 * it as free, then the board is given the pool and the healths whose deaths it reports.
 */
#include "content/match/kill_feed.h"

#include <algorithm>

#include "content/match/match_widgets.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/health.h"
#include "game/match/kill_board.h"
#include "game/match/kill_board_string.h"
#include "game/match/kill_board_strings_pool.h"

namespace content {

namespace {

constexpr engine::Vector2 FEED_POSITION{-40, -150};  // from the top right corner, below the wallet
constexpr engine::Vector2 ROW_SIZE{560, 40};
constexpr float ROW_SPACING = 4;
constexpr engine::Vector2 BULLET_SIZE{36, 16};
constexpr engine::Color BULLET_COLOR{0.95f, 0.75f, 0.2f, 1};

Kelvane::KillBoard::KillBoardString& BuildRow(engine::Scene& scene, engine::Transform& pool) {
  engine::GameObject& row = scene.CreateObject("KillFeedRow", &pool);
  row.AddComponent<engine::RectTransform>().SetSizeDelta(ROW_SIZE);
  auto& string = row.AddComponent<Kelvane::KillBoard::KillBoardString>();
  // The two labels take 45 percent of the row at either side, which leaves the middle tenth, 56 of
  // 560 units, for the 36-unit bullet.
  string.SetKillerName(&match::BuildLabel(scene, row.GetTransform(), "KillerName", 0, 0.45f));
  engine::GameObject& bullet = scene.CreateObject("BulletImage", &row.GetTransform());
  match::AnchoredRect(bullet, {0.5f, 0.5f}, {0, 0}, BULLET_SIZE);
  auto& image = bullet.AddComponent<engine::Image>();
  image.SetColor(BULLET_COLOR);
  string.SetBulletImage(&image);
  string.SetVictimName(&match::BuildLabel(scene, row.GetTransform(), "VictimName", 0.55f, 1));
  // A row starts out free, so it is hidden and its object inactive until it is taken into use.
  string.Hide();
  row.SetActive(false);
  return string;
}

}  // namespace

Kelvane::KillBoard::KillBoard& BuildKillFeed(engine::Scene& scene, const std::vector<Health*>& healths, int rows) {
  engine::GameObject& root = scene.CreateObject("KillFeedCanvas");
  root.AddComponent<engine::Canvas>().SetSortOrder(KILL_FEED_SORT_ORDER);

  engine::GameObject& feed = scene.CreateObject("KillFeed", &root.GetTransform());
  // Four rows give 4 * (40 + 4) = 176 units; a negative count is treated as zero.
  const float height = static_cast<float>(rows > 0 ? rows : 0) * (ROW_SIZE.y + ROW_SPACING);
  match::AnchoredRect(feed, {1, 1}, FEED_POSITION, {ROW_SIZE.x, height});
  auto& grid = feed.AddComponent<engine::GridLayout>();
  grid.SetCellSize(ROW_SIZE);
  grid.SetSpacing({0, ROW_SPACING});
  grid.SetConstraint(engine::GridLayout::Constraint::FixedColumnCount, 1);

  engine::GameObject& poolObject = scene.CreateObject("KillFeedPool", &root.GetTransform());
  match::AnchoredRect(poolObject, {1, 1}, FEED_POSITION, {ROW_SIZE.x, height});
  auto& pool = poolObject.AddComponent<Kelvane::KillBoard::KillBoardStringsPool>();
  std::vector<Kelvane::KillBoard::KillBoardString*> free;
  // The clamp is needed because a negative count cast to size_t would be huge and make reserve
  // throw. The loop below then simply makes no rows.
  free.reserve(static_cast<size_t>(std::max(rows, 0)));
  for (int i = 0; i < rows; ++i) free.push_back(&BuildRow(scene, poolObject.GetTransform()));
  pool.SetBoardStrings(free);

  auto& board = feed.AddComponent<Kelvane::KillBoard::KillBoard>();
  board.SetPool(&pool);
  // The board gets the list as it stands now; fighters created later are not in it.
  board.SetAllCharacterHealth(healths);
  return board;
}

Kelvane::KillBoard::KillBoard& BuildKillFeed(engine::Scene& scene) {
  std::vector<Health*> healths;
  // The flag takes in inactive objects, so fighters that are switched off at build time are
  // reported too.
  scene.FindComponents<Health>(healths, true);
  return BuildKillFeed(scene, healths);
}

}  // namespace content
