/*
 * Follows a kill from the damage call to the line on the screen. A lethal hit raises the victim's
 * OnLastHit, the subscribed feed takes a row from its pool or reuses its oldest one, and that row
 * becomes the last child of the feed. FeedLevel builds the fighters and the feed while its scene
 * loads, Kill sets off a death, and Shown and Laid read the outcome back from the feed's children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/combat/fighter_parts.h"
#include "content/match/kill_feed.h"
#include "engine/core/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/combat/health.h"
#include "game/match/kill_board.h"
#include "game/match/kill_board_string.h"
#include "game/match/kill_board_strings_pool.h"

namespace {

using Kelvane::CharacterInfo;
using Kelvane::KillBoard::KillBoard;
using Kelvane::KillBoard::KillBoardString;
using Kelvane::KillBoard::KillBoardStringsPool;

// When listed is false the feed is not given this fighter's Health, unless the level is built with
// allInScene, which ignores the flag.
struct Fighter {
  const char* name;
  engine::Color32 color;
  bool listed;
};

// A running deathmatch with fighters (each a CharacterInfo and a Health with its bar, alive) and
// a kill feed of `rows` rows reporting the deaths of the listed ones (all of them when `allInScene`).
class FeedLevel {
 public:
  explicit FeedLevel(std::vector<Fighter> fighters, int rows = 3, bool allInScene = false)
      : _fighters(std::move(fighters)), _rows(rows), _allInScene(allInScene) {
    // The registered callback keeps this pointer, so a FeedLevel has to stay at one address for as
    // long as its application may load the scene.
    app.Scenes().Register(2, "Deathmatch", [this](engine::Scene& scene) { Build(scene); });
    app.LoadSceneNow(2);
    // Build fills infos and healths side by side, so the same index in both belongs to the same
    // fighter. Kill relies on this pairing as well.
    for (size_t i = 0; i < infos.size(); ++i) healths[i]->Initialize(*infos[i]);
    app.RunFrames(1);
  }

  // `killer` kills `victim` with one hit; the victim stands up again at once for later kills.
  void Kill(const std::string& killer, const std::string& victim) {
    Health& health = *healths[Index(victim)];
    health.TryTakeDamage(*infos[Index(killer)], 1000);
    health.Reset();
  }
  // The first match wins, so names should be unique within a level. An unknown name records a
  // failure and falls back to index 0, which needs at least one fighter to exist.
  size_t Index(const std::string& name) const {
    for (size_t i = 0; i < infos.size(); ++i)
      if (infos[i]->CharacterName() == name) return i;
    ADD_FAILURE() << "no fighter " << name;
    return 0;
  }
  // The rows laid out under the feed, in child order, as "killer > victim".
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (engine::Transform* child : feed->GetTransform().Children()) {
      // Children without a row component, and rows that are not active, are left out, so the
      // result holds only what a player could see.
      const auto* row = child->Object().GetComponent<KillBoardString>();
      if (row && child->Object().ActiveInHierarchy())
        lines.push_back(row->KillerName()->GetText() + " > " + row->VictimName()->GetText());
    }
    return lines;
  }
  // Unlike Shown, this returns a pointer for each child whether it is active or not. An empty
  // result therefore means that no row hangs under the feed at all, and a child without a row
  // component would appear as null.
  std::vector<KillBoardString*> Laid() const {
    std::vector<KillBoardString*> laid;
    for (engine::Transform* child : feed->GetTransform().Children())
      laid.push_back(child->Object().GetComponent<KillBoardString>());
    return laid;
  }

  engine::Application app;
  std::vector<CharacterInfo*> infos;
  std::vector<Health*> healths;
  KillBoard* feed = nullptr;
  KillBoardStringsPool* pool = nullptr;

 private:
  // Runs inside LoadSceneNow. The fighters are created before the feed, so a feed built from the
  // scene alone can find them; in that case neither the listed healths nor the row count is passed
  // on.
  void Build(engine::Scene& scene) {
    std::vector<Health*> listed;
    for (const Fighter& f : _fighters) {
      engine::GameObject& object = scene.CreateObject(f.name);
      auto& info = object.AddComponent<CharacterInfo>();
      info.SetCharacterName(f.name);
      info.SetNameColor(f.color);
      auto& health = object.AddComponent<Health>();
      health.SetView(&content::BuildHealthBar(object, 2));
      infos.push_back(&info);
      healths.push_back(&health);
      if (f.listed) listed.push_back(&health);
    }
    feed = _allInScene ? &content::BuildKillFeed(scene) : &content::BuildKillFeed(scene, listed, _rows);
    pool = scene.FindComponent<KillBoardStringsPool>(true);
  }

  std::vector<Fighter> _fighters;
  int _rows;
  bool _allInScene;
};

const std::vector<Fighter> FOUR = {{"You", {255, 214, 0}, true},
                                   {"Red", {220, 30, 30}, true},
                                   {"Blue", {30, 60, 230}, true},
                                   {"Green", {20, 200, 60}, true}};

TEST(KillFeed, AFeedOfThreeRowsRecyclesTheOldestAndLaysTheNewestLast) {
  FeedLevel level(FOUR, 3);
  struct Step {
    const char* killer;
    const char* victim;
    std::vector<std::string> shown;
    size_t free;
  };
  // The first three kills use up the free rows, taking the count from 2 to 0. From the fourth on
  // each kill pushes out the top line, so "You > Red" goes first and "Red > Blue" next.
  const Step steps[] = {
      {"You", "Red", {"You > Red"}, 2},
      {"Red", "Blue", {"You > Red", "Red > Blue"}, 1},
      {"Blue", "Green", {"You > Red", "Red > Blue", "Blue > Green"}, 0},
      {"Green", "You", {"Red > Blue", "Blue > Green", "Green > You"}, 0},
      {"You", "Blue", {"Blue > Green", "Green > You", "You > Blue"}, 0},
  };
  std::vector<KillBoardString*> firstRows;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(std::string(step.killer) + " > " + step.victim);
    level.Kill(step.killer, step.victim);
    level.app.RunFrames(1);
    EXPECT_EQ(level.Shown(), step.shown);
    EXPECT_EQ(level.pool->FreeCount(), step.free);
    EXPECT_EQ(level.feed->BoardStrings().size(), step.shown.size());
    EXPECT_EQ(level.feed->BoardStrings(), level.Laid()) << "oldest first, as laid out";
    // Remembers which row served each of the first three kills, taken while that row was still the
    // newest.
    if (i < 3) firstRows.push_back(level.feed->BoardStrings().back());
  }
  // The fourth and fifth kills took the rows of the first and second.
  EXPECT_EQ(level.Laid(), (std::vector<KillBoardString*>{firstRows[2], firstRows[0], firstRows[1]}));
}

TEST(KillFeed, ARowShowsBothNamesInTheirFightersColoursWithTheBullet) {
  FeedLevel level(FOUR, 3);
  EXPECT_TRUE(level.Laid().empty()) << "no row in use yet";
  level.Kill("Blue", "You");
  ASSERT_EQ(level.feed->BoardStrings().size(), 1u);
  const KillBoardString& row = *level.feed->BoardStrings().front();
  EXPECT_EQ(row.KillerName()->GetText(), "Blue");
  // Byte colours turn into fractions of 255, so 30 becomes 30/255 and a full 255 becomes 1.
  EXPECT_EQ(row.KillerName()->GetColor(), (engine::Color{30 / 255.0f, 60 / 255.0f, 230 / 255.0f, 1}));
  EXPECT_EQ(row.VictimName()->GetText(), "You");
  EXPECT_EQ(row.VictimName()->GetColor(), (engine::Color{1, 214 / 255.0f, 0, 1}));
  EXPECT_TRUE(row.BulletImage()->IsEnabled());
  EXPECT_TRUE(row.Object().ActiveInHierarchy());
}

TEST(KillFeed, FreeRowsAreHiddenAndARecycledRowForgetsItsOldEntry) {
  // With a single row the second kill has no choice but to reuse it, so the reference taken below
  // sees both entries.
  FeedLevel level(FOUR, 1);
  std::vector<KillBoardString*> rows;
  level.app.ActiveScene().FindComponents<KillBoardString>(rows, true);
  ASSERT_EQ(rows.size(), 1u);
  KillBoardString& row = *rows.front();
  EXPECT_FALSE(row.Object().ActiveSelf());
  EXPECT_EQ(row.KillerName()->GetText(), "");
  EXPECT_EQ(row.VictimName()->GetText(), "");
  EXPECT_FALSE(row.BulletImage()->IsEnabled());

  level.Kill("You", "Red");
  level.Kill("Green", "Blue");
  // No frame has run since the kills: the feed updates its rows within the damage call itself.
  EXPECT_EQ(level.Shown(), std::vector<std::string>{"Green > Blue"});
  EXPECT_EQ(row.KillerName()->GetColor(), (engine::Color{20 / 255.0f, 200 / 255.0f, 60 / 255.0f, 1}));
  EXPECT_EQ(row.VictimName()->GetColor(), (engine::Color{30 / 255.0f, 60 / 255.0f, 230 / 255.0f, 1}));
}

// The feed listens to the victim's Health, so whether the killer is listed makes no difference.
TEST(KillFeed, OnlyTheDeathsOfListedFightersAreReported) {
  struct Case {
    const char* name;
    const char* killer;
    const char* victim;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"both listed", "You", "Red", {"You > Red"}},
      {"an unlisted killer of a listed victim", "Stranger", "Red", {"Stranger > Red"}},
      {"a listed killer of an unlisted victim", "You", "Stranger", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh level, so a line from one case cannot show up in the next.
    FeedLevel level({{"You", {255, 214, 0}, true}, {"Red", {220, 30, 30}, true}, {"Stranger", {90, 90, 90}, false}});
    level.Kill(c.killer, c.victim);
    EXPECT_EQ(level.Shown(), c.shown);
  }
}

TEST(KillFeed, SubscribesWhileEnabledAndAnEmptyListSubscribesToNothing) {
  FeedLevel empty({{"You", {255, 214, 0}, false}, {"Red", {220, 30, 30}, false}});
  for (Health* health : empty.healths) EXPECT_EQ(health->OnLastHit.Count(), 0u);
  empty.Kill("You", "Red");
  EXPECT_TRUE(empty.Shown().empty());

  FeedLevel level(FOUR, 3);
  for (Health* health : level.healths) EXPECT_EQ(health->OnLastHit.Count(), 1u);
  // Disabling the feed has to drop every subscription, and enabling it has to add exactly one
  // back; a count of 2 would print each death twice.
  level.feed->SetEnabled(false);
  for (Health* health : level.healths) EXPECT_EQ(health->OnLastHit.Count(), 0u);
  level.Kill("You", "Red");
  EXPECT_TRUE(level.Shown().empty());
  level.feed->SetEnabled(true);
  for (Health* health : level.healths) EXPECT_EQ(health->OnLastHit.Count(), 1u);
  level.Kill("You", "Red");
  // The same pair died while the feed was off, so a single line shows that the earlier kill was
  // not stored and replayed.
  EXPECT_EQ(level.Shown(), std::vector<std::string>{"You > Red"});
}

// With no rows there is neither a free one to take nor an oldest one to reuse, and a kill must
// still pass without effect.
TEST(KillFeed, APoolWithoutRowsShowsNothing) {
  FeedLevel level(FOUR, 0);
  level.Kill("You", "Red");
  level.Kill("Red", "Blue");
  EXPECT_TRUE(level.Shown().empty());
  EXPECT_TRUE(level.pool->IsEmpty());
}

// All fighters are marked unlisted, so the subscriptions found here can only come from the feed
// searching the scene.
TEST(KillFeed, TheLevelsFeedListsEveryFighterBuiltBeforeIt) {
  FeedLevel level({{"You", {255, 214, 0}, false}, {"Red", {220, 30, 30}, false}}, 3, true);
  for (Health* health : level.healths) EXPECT_EQ(health->OnLastHit.Count(), 1u);
  level.Kill("Red", "You");
  EXPECT_EQ(level.Shown(), std::vector<std::string>{"Red > You"});
  // This feed has the standard number of rows, not the 3 passed to FeedLevel, and one of them is
  // in use.
  EXPECT_EQ(level.pool->FreeCount(), static_cast<size_t>(content::KILL_FEED_ROWS - 1));
}

}  // namespace
