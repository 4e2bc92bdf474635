/*
 * Checks that a spawner keeps one of its enemies alive, picks another when that one dies and stops
 * doing so when disabled. The first frame raises an enemy. From then on a deadly TakeDamage also
 * brings the replacement within the same call, so the tests look at the result right after the
 * damage, without running a frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "enemies_fixture.h"

namespace {

using enemies_test::EnemyLevel;
using Kelvane::Enemies::Enemy;

// Spreads the enemies 3 units apart along x, starting at -3: three of them stand at -3, 0 and 3.
// count must not be negative, as the cast would turn it into a huge size to reserve.
std::vector<engine::Vector3> Places(int count) {
  std::vector<engine::Vector3> places;
  places.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) places.push_back({static_cast<float>(3 * i - 3), 0, 6});
  return places;
}

int AliveCount(const std::vector<Enemy*>& enemies) {
  int alive = 0;
  for (Enemy* e : enemies) alive += e->IsDead() ? 0 : 1;
  return alive;
}

TEST(EnemySpawner, KeepsOneEnemyAliveAndNeverRespawnsTheOneThatJustDied) {
  struct Case {
    const char* name;
    int enemies;
    unsigned seed;
  };
  const Case cases[] = {
      {"two enemies take turns", 2, 1},
      {"three enemies, seed 1", 3, 1},
      {"three enemies, seed 7", 3, 7},
      {"five enemies", 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::EnemiesRig rig;
    Kelvane::CharacterInfo* killer = nullptr;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
      // Seeded before the spawner is built, so that the picks of a case repeat from run to run.
      l.app.GetRandom().Seed(c.seed);
      killer = &EnemyLevel::AddDealer(scene, "Killer");
      rig = EnemyLevel::AddSpawner(scene, Places(c.enemies), {0, 0, 6});
    });
    auto* spawner = rig.spawners[0];
    EXPECT_EQ(AliveCount(rig.enemies), 0) << "nobody lives before the first frame";
    level.app.RunFrames(1);
    ASSERT_EQ(AliveCount(rig.enemies), 1);

    std::set<int> chosen{spawner->CurrentEnemyIndex()};
    // Five enemies need the most draws: each death leaves four to pick from, and 40 kills give
    // each of them many chances.
    for (int kill = 0; kill < 40; ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill + 1));
      // Read before the damage, because TakeDamage already moves the index to the replacement.
      const int before = spawner->CurrentEnemyIndex();
      Enemy* current = rig.enemies[static_cast<size_t>(before)];
      ASSERT_FALSE(current->IsDead());
      current->TakeDamage(*killer, 1000);
      // The replacement rises in the same call, before anything else runs.
      EXPECT_TRUE(current->IsDead());
      EXPECT_NE(spawner->CurrentEnemyIndex(), before);
      EXPECT_EQ(AliveCount(rig.enemies), 1);
      EXPECT_FALSE(rig.enemies[static_cast<size_t>(spawner->CurrentEnemyIndex())]->IsDead());
      chosen.insert(spawner->CurrentEnemyIndex());
      level.app.RunFrames(1);
    }
    EXPECT_EQ(static_cast<int>(chosen.size()), c.enemies) << "every enemy gets its turn";
  }
}

TEST(EnemySpawner, ASingleEnemyRisesAgainAtOnceWhereItStoodAtCreation) {
  content::EnemiesRig rig;
  Kelvane::CharacterInfo* killer = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    killer = &EnemyLevel::AddDealer(scene, "Killer");
    rig = EnemyLevel::AddSpawner(scene, {{2, 0, 6}}, {0, 0, 6}, 4);
  });
  Enemy& enemy = *rig.enemies[0];
  level.app.RunSeconds(3);  // it has patrolled away from where it stood
  ASSERT_GT(enemies_test::FlatDistance(enemy.GetTransform().Position(), {2, 0, 6}), 0.2f);

  int deaths = 0;
  enemy.OnDead.AddListener([&deaths](Enemy&) { ++deaths; });
  enemy.TakeDamage(*killer, 100);
  // The count shows the death, which IsDead cannot: the enemy is alive again by the time
  // TakeDamage returns.
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(enemy.IsDead());
  EXPECT_FLOAT_EQ(enemy.GetHealth()->CurrentHealth(), 100);
  EXPECT_EQ(rig.spawners[0]->CurrentEnemyIndex(), 0);
  EXPECT_LT(enemies_test::FlatDistance(enemy.GetTransform().Position(), {2, 0, 6}), 1e-4f);
  level.app.RunSeconds(1);
  EXPECT_FALSE(enemy.IsDead()) << "and lives on";
}

TEST(EnemySpawner, AnEmptySpawnerDoesNothing) {
  content::EnemiesRig rig;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { rig = EnemyLevel::AddSpawner(scene, {}, {0, 0, 0}); });
  level.app.RunFrames(5);
  EXPECT_TRUE(rig.enemies.empty());
  // The index stays 0 though there is no enemy 0, so check the list before using it.
  EXPECT_EQ(rig.spawners[0]->CurrentEnemyIndex(), 0);
}

TEST(EnemySpawner, ADisabledSpawnerNoLongerReplacesTheDead) {
  content::EnemiesRig rig;
  Kelvane::CharacterInfo* killer = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    killer = &EnemyLevel::AddDealer(scene, "Killer");
    rig = EnemyLevel::AddSpawner(scene, Places(3), {0, 0, 6});
  });
  level.app.RunFrames(1);
  // Disabled only after the first frame has raised an enemy, or there would be nobody to kill.
  rig.spawners[0]->SetEnabled(false);
  rig.enemies[static_cast<size_t>(rig.spawners[0]->CurrentEnemyIndex())]->TakeDamage(*killer, 100);
  EXPECT_EQ(AliveCount(rig.enemies), 0);
}

}  // namespace
