/*
 * Checks that a holder of health components can list the living ones and pick one of them at
 * random. The first test fills a holder by hand, deals set damage and compares both results. The
 * second takes the holder built along with the arena's spawners and checks it against the enemies
 * they made.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "enemies_fixture.h"
#include "game/enemies/enemies_holder.h"

namespace {

using enemies_test::EnemyLevel;
using enemies_test::Fighter;
using Kelvane::Enemies::EnemiesHolder;

// A null health becomes "none", so that the pick from a holder with nobody alive can be compared
// like a name.
std::vector<std::string> Names(const std::vector<Health*>& healths) {
  std::vector<std::string> names;
  names.reserve(healths.size());
  for (Health* h : healths) names.push_back(h ? h->Object().Name() : "none");
  return names;
}

TEST(EnemiesHolder, GivesTheLivingInListOrderAndPicksAmongThem) {
  struct Case {
    const char* name;
    std::vector<float> damage;  // per fighter A, B, C, D, all at 100
    std::vector<std::string> living;
  };
  const Case cases[] = {
      {"all alive", {0, 0, 0, 0}, {"A", "B", "C", "D"}},
      {"exactly 0 is dead, below 0 too", {100, 0, 130, 99}, {"B", "D"}},
      {"nobody alive", {100, 100, 100, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Fighter> fighters;
    EnemiesHolder* holder = nullptr;
    Kelvane::CharacterInfo* dealer = nullptr;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
      for (const char* name : {"A", "B", "C", "D"})
        fighters.push_back(l.AddFighter(scene, name, {static_cast<float>(fighters.size()) * 2, 0, -10}));
      dealer = &EnemyLevel::AddDealer(scene, "Dealer");
      holder = &scene.CreateObject("Holder").AddComponent<EnemiesHolder>();
      for (const Fighter& f : fighters) holder->AddEnemy(f.health);
    });
    // Damage waits until the level is built, because the EnemyLevel constructor fills each
    // fighter's health as its last step. 130 damage leaves 100 - 130 = -30, which counts as dead.
    for (size_t i = 0; i < fighters.size(); ++i)
      if (c.damage[i] > 0) fighters[i].health->TryTakeDamage(*dealer, c.damage[i]);

    EXPECT_EQ(Names(holder->GetLivesEnemies()), c.living);
    std::set<std::string> picked;
    // Sixty draws make a miss unlikely: with four living and even picks, one given name stays out
    // with a chance of 0.75^60, about 3 in 100 million.
    for (int draw = 0; draw < 60; ++draw) picked.insert(Names({holder->GetEnemyHealth()}).front());
    const std::set<std::string> expected =
        c.living.empty() ? std::set<std::string>{"none"} : std::set<std::string>(c.living.begin(), c.living.end());
    EXPECT_EQ(picked, expected) << "every living one, and only those, gets picked";
  }
}

TEST(EnemiesHolder, TheArenaHolderListsEveryEnemyOfEverySpawner) {
  content::EnemiesRig rig;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { rig = content::BuildEnemySpawners(scene); });
  ASSERT_NE(rig.holder, nullptr);
  EXPECT_EQ(rig.spawners.size(), 3u);
  ASSERT_EQ(rig.holder->Enemies().size(), rig.enemies.size());
  for (size_t i = 0; i < rig.enemies.size(); ++i) EXPECT_EQ(rig.holder->Enemies()[i], rig.enemies[i]->GetHealth());
  EXPECT_TRUE(rig.holder->GetLivesEnemies().empty()) << "nobody spawned before the first frame";
  level.app.RunFrames(1);
  EXPECT_EQ(rig.holder->GetLivesEnemies().size(), rig.spawners.size()) << "one living enemy per spawner";
}

}  // namespace
