/*
 * Moves fighters in and out of an enemy's detection volume and checks whom the enemy lists as
 * targets, in which order and for how long. DetectionLevel supplies a living enemy and two
 * fighters out of its reach; a test moves them, runs a few frames so that the volume notices, and
 * compares the listed names. The death subscriptions on each fighter's health are counted
 * alongside, because list entries and subscriptions have to come and go together. Where a change
 * must happen at once, the check follows without a frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies_fixture.h"

namespace {

using enemies_test::EnemyLevel;
using enemies_test::Fighter;
using enemies_test::TargetNames;
using Kelvane::Enemies::Enemy;

constexpr engine::Vector3 FAR_AWAY{0, 0, -17};

// An enemy standing at (0, 0, 3) whose volume (radius 8 round its middle) reaches z = -5, and
// two fighters far outside it. The enemy shoots only once a minute, so nobody is hurt unless a
// test says so.
struct DetectionLevel {
  Fighter a, b;
  Enemy* enemy = nullptr;
  Kelvane::CharacterInfo* dealer = nullptr;
  // Declared last because members are initialised in order: the callback fills the four members
  // above while the level is constructed, and a later "= nullptr" would wipe the pointers it had
  // stored.
  EnemyLevel level{[this](engine::Scene& scene, EnemyLevel& l) {
    a = l.AddFighter(scene, "A", FAR_AWAY);
    b = l.AddFighter(scene, "B", FAR_AWAY + engine::Vector3{3, 0, 0});
    dealer = &EnemyLevel::AddDealer(scene, "Sniper");
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
  }};

  DetectionLevel() {
    // GoogleTest's fatal assertions cannot be used in a constructor, so this records a failure and
    // returns before the null pointer is used.
    if (!enemy) {
      ADD_FAILURE() << "the level built no enemy";
      return;
    }
    enemy->GetAttacker()->SetTimeBetweenAttacks(60);
    // The spawner brings its enemy to life only once frames run. The long attack interval is set
    // before them, so no shot falls in between.
    level.app.RunFrames(3);
  }
  void Step() { level.app.RunFrames(2); }
};

TEST(EnemyTargetFinder, ListsFightersInOrderOfEntryAndDropsThemAsTheyLeave) {
  struct Move {
    const char* who;
    engine::Vector3 to;
    // The whole list expected after this move, in order, not just what the move changed.
    std::vector<std::string> listed;
  };
  struct Case {
    const char* name;
    std::vector<Move> moves;
  };
  // In the last case A stands 7.5 from the enemy along z, within the radius of 8, while B is
  // sqrt(3 * 3 + 9 * 9), about 9.5, away and stays unlisted.
  const Case cases[] = {
      {"one fighter in and out", {{"A", {0, 0, 0}, {"A"}}, {"A", FAR_AWAY, {}}}},
      {"entry order is kept", {{"B", {1, 0, 0}, {"B"}}, {"A", {-1, 0, 0}, {"B", "A"}}}},
      {"the first to leave goes, the other stays",
       {{"A", {-1, 0, 0}, {"A"}}, {"B", {1, 0, 0}, {"A", "B"}}, {"A", FAR_AWAY, {"B"}}}},
      {"a fighter coming back is listed at the end again",
       {{"A", {-1, 0, 0}, {"A"}}, {"B", {1, 0, 0}, {"A", "B"}}, {"A", FAR_AWAY, {"B"}}, {"A", {-1, 0, 0}, {"B", "A"}}}},
      {"moving about inside changes nothing", {{"A", {-1, 0, 0}, {"A"}}, {"A", {2, 0, 5}, {"A"}}}},
      {"just inside the edge counts, beyond it does not", {{"A", {0, 0, -4.5f}, {"A"}}, {"B", {3, 0, -6}, {"A"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new level for each case, so that entries and subscriptions from one cannot show up in the
    // next.
    DetectionLevel d;
    for (const Move& m : c.moves) {
      // Compared as std::string, since == on two const char* would compare addresses.
      Fighter& f = std::string(m.who) == "A" ? d.a : d.b;
      f.MoveTo(m.to);
      d.Step();
      EXPECT_EQ(TargetNames(*d.enemy), m.listed) << m.who << " moved";
      EXPECT_EQ(enemies_test::FinderOf(*d.enemy).IsHasTarget(), !m.listed.empty());
    }
    // One death subscription per listed entry, none left behind by those who left.
    const auto countOf = [&](const char* name) {
      const auto names = TargetNames(*d.enemy);
      return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    };
    EXPECT_EQ(d.a.health->OnDead.Count(), countOf("A"));
    EXPECT_EQ(d.b.health->OnDead.Count(), countOf("B"));
  }
}

TEST(EnemyTargetFinder, ADeadTargetLeavesAtItsDeathAndTheOthersStay) {
  DetectionLevel d;
  d.a.MoveTo({-1, 0, 0});
  d.b.MoveTo({1, 0, 0});
  d.Step();
  ASSERT_EQ(TargetNames(*d.enemy), (std::vector<std::string>{"A", "B"}));

  // Health goes from 100 to -30. No frame runs before the next check, so the removal has to come
  // from the death event and not from the volume.
  d.a.health->TryTakeDamage(*d.dealer, 130);
  EXPECT_EQ(TargetNames(*d.enemy), std::vector<std::string>{"B"}) << "at once, at -30 health";
  EXPECT_EQ(d.a.health->OnDead.Count(), 0u);
  d.Step();
  EXPECT_EQ(TargetNames(*d.enemy), std::vector<std::string>{"B"}) << "still standing in the volume changes nothing";
}

TEST(EnemyTargetFinder, AFighterWithTwoCollidersIsListedTwiceAndLeavesWhollyAtDeath) {
  DetectionLevel d;
  // The second collider belongs to the same fighter and enters the volume on its own, which gives
  // A a second entry and a second death subscription.
  d.a.Object().AddComponent<engine::SphereCollider>(0.3f).SetCenter({0, 1.6f, 0});
  d.a.MoveTo({0, 0, 0});
  d.Step();
  ASSERT_EQ(TargetNames(*d.enemy), (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(d.a.health->OnDead.Count(), 2u);

  // Exactly lethal: 100 - 100 = 0. One death has to clear both entries and both subscriptions, or
  // a dead fighter would stay listed.
  d.a.health->TryTakeDamage(*d.dealer, 100);
  EXPECT_TRUE(TargetNames(*d.enemy).empty());
  EXPECT_EQ(d.a.health->OnDead.Count(), 0u);
}

TEST(EnemyTargetFinder, DisableEmptiesTheListAndEnableFindsWhoIsInside) {
  DetectionLevel d;
  d.a.MoveTo({-1, 0, 0});
  d.b.MoveTo({1, 0, 0});
  d.Step();
  auto& finder = enemies_test::FinderOf(*d.enemy);
  ASSERT_EQ(finder.Targets().size(), 2u);

  // Disabling clears the list and the subscriptions itself, as the checks right after it show;
  // finding the fighters again takes frames, hence the Step after Enable.
  finder.Disable();
  EXPECT_TRUE(finder.Targets().empty());
  EXPECT_EQ(d.a.health->OnDead.Count(), 0u);
  EXPECT_EQ(d.b.health->OnDead.Count(), 0u);
  d.Step();
  EXPECT_TRUE(finder.Targets().empty()) << "the volume is off: nobody enters or leaves";

  finder.Enable();
  d.Step();
  EXPECT_EQ(TargetNames(*d.enemy), (std::vector<std::string>{"A", "B"}));
}

TEST(EnemyTargetFinder, ListsOnlyFightersNeitherItselfNorOtherEnemiesNorBareBodies) {
  // The two enemies stand 3 apart, well inside each other's volume of radius 8, so distance is not
  // what keeps them off the lists.
  Enemy* enemy = nullptr;
  Enemy* neighbour = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
    neighbour = content::BuildEnemySpawners(scene, {{"Other", {3, 0, 3}, {3, 0, 3}, 0.5f, {{3, 0, 3}}}}).enemies[0];
  });
  // A body that moves but is nobody's health.
  engine::GameObject& crate = level.app.ActiveScene().CreateObject("Crate");
  // On the player layer and 3 units from the first enemy, the crate is left out only for want of
  // health.
  crate.SetLayer(content::Layers::PLAYER);
  crate.AddComponent<engine::CharacterMover>().SetPosition({0, 0, 0});
  level.app.RunFrames(10);
  // An enemy that never spawned would have an empty list too, and the checks below would pass
  // without proving anything.
  ASSERT_FALSE(enemy->IsDead());
  ASSERT_FALSE(neighbour->IsDead());
  EXPECT_TRUE(TargetNames(*enemy).empty());
  EXPECT_TRUE(TargetNames(*neighbour).empty());
}

}  // namespace
