/*
 * Checks how the hero's health answers hits: what it subtracts, which events it raises, and what
 * god mode holds back. Each test builds its own combat level and strikes the hero directly through
 * `TryTakeDamage`, while a small watcher subscribed to the hero's events records what came out.
 * Health may fall below zero, and a reset brings back both the full value and the bar.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_scene.h"
#include "game/economy/wallet.h"

namespace {

using combat_test::CombatLevel;

// Counts what a hit on the hero caused.
struct HeroWatch {
  // The listeners capture `this`, so a watch must stay where it was built and outlive every hit on
  // the hero.
  explicit HeroWatch(PlayerHealth& hero) {
    hero.OnTakeDamage.AddListener([this](engine::Vector3 position) { positions.push_back(position); });
    // The hero's own `OnTakeDamage` hides the base class's event of the same name, so the cast is
    // needed to reach the base one.
    static_cast<Health&>(hero).OnTakeDamage.AddListener([this] { ++baseEvents; });
    hero.OnDead.AddListener([this] { ++deaths; });
  }
  std::vector<engine::Vector3> positions;
  int baseEvents = 0;
  int deaths = 0;
};

TEST(PlayerHealth, GodModeIgnoresEveryHit) {
  struct Case {
    const char* name;
    bool byMain;
    float damage;
  };
  const Case cases[] = {
      {"a bot's hit", false, 30},
      {"a lethal hit", false, 500},
      {"a hit in the player's own name", true, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatLevel level(2);
    PlayerHealth& hero = *level.hero;
    HeroWatch watch(hero);
    hero.EnableGodMod();
    ASSERT_TRUE(hero.IsGodMod());
    hero.TryTakeDamage(c.byMain ? *level.player : *level.bot, c.damage);
    EXPECT_FLOAT_EQ(hero.CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(CombatLevel::BarValue(hero), 100);
    EXPECT_TRUE(watch.positions.empty());
    EXPECT_EQ(watch.deaths, 0);
    EXPECT_TRUE(level.log.empty()) << "no credit";
    EXPECT_EQ(Kelvane::Wallet::CurrentMoney(), 0);
  }
}

TEST(PlayerHealth, HitsAnnounceTheDealersPositionAndNeverTheBaseEvent) {
  CombatLevel level(2);
  PlayerHealth& hero = *level.hero;
  HeroWatch watch(hero);
  EXPECT_FALSE(hero.IsGodMod());
  hero.TryTakeDamage(*level.bot, 30);
  hero.EnableGodMod();
  hero.TryTakeDamage(*level.bot, 30);
  hero.DisableGodMod();
  level.bot->GetTransform().SetPosition({9, 1, 9});
  hero.TryTakeDamage(*level.bot, 30);
  // Three hits of 30 are dealt but the middle one falls in god mode, so 100 - 30 - 30 = 40 and
  // only two positions are recorded.
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), 40);
  EXPECT_FLOAT_EQ(CombatLevel::BarValue(hero), 40);
  EXPECT_EQ(watch.positions, (std::vector<engine::Vector3>{{4, 0, -2}, {9, 1, 9}}));
  EXPECT_EQ(watch.baseEvents, 0);

  hero.TryTakeDamage(*level.bot, 40);
  EXPECT_EQ(watch.deaths, 1) << "exactly 0 kills the player too";
  EXPECT_FALSE(CombatLevel::BarShown(hero));
}

TEST(PlayerHealth, AHitWithoutListenersStillLandsAndRespawnResets) {
  CombatLevel level(2);
  PlayerHealth& hero = *level.hero;
  hero.TryTakeDamage(*level.bot, 120);
  // Health is not clamped at zero: 100 - 120 leaves -20.
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), -20);
  hero.Reset();
  EXPECT_FLOAT_EQ(hero.CurrentHealth(), 100);
  EXPECT_TRUE(CombatLevel::BarShown(hero));
}

}  // namespace
