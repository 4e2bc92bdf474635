/*
 * Puts an armed bot and a standing target on a walled floor and watches, frame by frame, whether
 * the bot walks up, stops to shoot or keeps roaming. The builder lambda given to BotsWorld runs
 * while the scene loads and fills in the bot and target handles, so they are usable only once the
 * world is constructed. The bot is then armed, frames are run, and the outcome is read from its
 * brain, its agent and the target's health.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bots_world.h"

namespace {

using bots_test::Bot;
using bots_test::BotsWorld;
using bots_test::FlatDistance;
using bots_test::Placement;
using bots_test::Target;
using bots_test::WeaponType;

constexpr engine::Vector3 BOT_START{0, 0, -20};

// An armed bot dressed at its start, and one target `targetDistance` ahead of it.
struct HuntCase {
  const char* name;
  bool isFlagInvader;
  float targetDistance;
  // Expected: it stops to shoot, and at what distance at most / at least.
  bool shoots;
  // Both bounds are exclusive and are read only when the bot is expected to shoot, so the last
  // case leaves them at 0.
  float shootBelow;
  float shootAbove;
  // Expected: it walks up to its enemy (its path heads for it).
  bool walksToEnemy;
};

TEST(BotHunt, StopsToShootWithinReachAndOnlyNormalBotsWalkToTheirEnemy) {
  // An invader here roams up to 3 from its start. With the target 17 ahead it can stand no nearer
  // than 14, so 13 is a lower bound with some room; with the target 28 ahead it gets no nearer
  // than 25 and stays beyond 20.
  const HuntCase cases[] = {
      {"a normal bot walks up and stops just inside 10", false, 25, true, 10.0f, 9.5f, true},
      {"a normal bot already within 10 shoots where it stands", false, 7, true, 7.5f, 6.0f, false},
      {"a flag invader shoots inside 20 without walking up", true, 17, true, 20.0f, 13.0f, false},
      {"a flag invader lets an enemy beyond 20 be", true, 28, false, 0, 0, false},
  };
  for (const HuntCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    Target target;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
      // Flag invaders roam a small area round their start.
      bot = w.AddDressedBot(scene, Placement("Bot", BOT_START, c.isFlagInvader, 3));
      target = w.AddTarget(scene, "Target", BOT_START + engine::Vector3{0, 0, c.targetDistance});
    });
    bot.Arm(WeaponType::Pistol);

    float distanceAtStop = -1;
    float walked = 0;
    float closestDestination = 1e9f;
    // Runs for 20 seconds at most; a distanceAtStop of -1 means it has not attacked yet, and the
    // first attacking frame ends the loop.
    for (int frame = 0; frame < 60 * 20 && distanceAtStop < 0; ++frame) {
      world.app.RunFrames(1);
      walked = std::max(walked, FlatDistance(bot.Position(), BOT_START));
      if (bot.agent->IsActiveAndEnabled() && bot.agent->HasDestination())
        closestDestination = std::min(closestDestination, FlatDistance(bot.agent->Destination(), target.Position()));
      if (bot.brain->IsProcessAttack()) distanceAtStop = FlatDistance(bot.Position(), target.Position());
    }

    if (!c.shoots) {
      EXPECT_LT(distanceAtStop, 0) << "never stood to shoot";
      EXPECT_EQ(target.health->CurrentHealth(), target.health->StartHealth());
      EXPECT_LE(walked, 3.6f) << "it stayed in its roaming area";
      continue;
    }
    ASSERT_GE(distanceAtStop, 0) << "it stood to shoot";
    EXPECT_LT(distanceAtStop, c.shootBelow);
    EXPECT_GT(distanceAtStop, c.shootAbove);
    EXPECT_FALSE(bot.agent->IsActiveAndEnabled()) << "it stands: the agent is off";
    if (c.walksToEnemy) {
      // Getting from 25 to inside 10 takes at least 15 units of walking; 14.5 leaves half a unit
      // of slack.
      EXPECT_GT(walked, c.targetDistance - 10.5f);
      EXPECT_LT(closestDestination, 1.0f) << "its path led to the enemy";
    } else {
      EXPECT_LE(walked, 3.6f);
      // Points within 3 of the start lie at least 14 from a target 17 ahead, which clears the
      // limit of 13. If the bot never had a destination, the initial 1e9 passes as well.
      EXPECT_GT(closestDestination, c.targetDistance - 4.0f) << "no path ever led to the enemy";
    }

    // It shoots from where it stopped, whatever the target does afterwards.
    const engine::Vector3 stoodAt = bot.Position();
    // Another 15 units puts the target out of reach again: 7 becomes about 22 for a normal bot,
    // and at least 14 becomes 29 for an invader.
    target.MoveTo(target.Position() + engine::Vector3{0, 0, 15});
    world.app.RunSeconds(2);
    EXPECT_LT(FlatDistance(bot.Position(), stoodAt), 0.01f);
    EXPECT_LT(target.health->CurrentHealth(), target.health->StartHealth() - 50) << "hit though walking away";
  }
}

TEST(BotHunt, AFlagInvaderShootsAnEnemyThatComesWithinReach) {
  Bot bot;
  Target target;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Invader", BOT_START, true, 3));
    target = w.AddTarget(scene, "Target", BOT_START + engine::Vector3{0, 0, 35});
  });
  bot.Arm(WeaponType::AssaultRifle);
  world.app.RunSeconds(5);
  EXPECT_FALSE(bot.brain->IsProcessAttack());
  EXPECT_EQ(bot.brain->CurrentEnemyTarget(), target.health) << "chosen, but out of reach";

  // Placed from where the bot has roamed to by now, so the gap is 19, just inside 20, whichever
  // point it reached.
  target.MoveTo(bot.Position() + engine::Vector3{0, 0, 19});
  EXPECT_TRUE(world.RunUntil([&] { return bot.brain->IsProcessAttack(); }, 2)) << "on the next frame";
}

TEST(BotHunt, WithNoLivingEnemyAnArmedBotRoamsNearTheOrigin) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Roamer", {0, 0, -25}));
    // Set during the build because the world's constructor initialises and resets every listed
    // target after the scene has loaded.
    w.AddTarget(scene, "Gone", {0, 0, 20}).health->SetStartHealth(0);
  });
  world.targets[0].health->TryTakeDamage(*world.dealer, 1);
  bot.Arm(WeaponType::Pistol);
  std::vector<engine::Vector3> destinations;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    world.app.RunFrames(1);
    // Stores a destination only when it differs from the last one stored, so the list counts
    // changes of goal and not frames.
    if (bot.agent->HasDestination() && (destinations.empty() || destinations.back() != bot.agent->Destination()))
      destinations.push_back(bot.agent->Destination());
  }
  EXPECT_EQ(bot.brain->CurrentEnemyTarget(), nullptr);
  EXPECT_FALSE(bot.brain->IsProcessAttack());
  ASSERT_GE(destinations.size(), 4u) << "a new point each time it arrives";
  for (engine::Vector3 d : destinations) EXPECT_LE(FlatDistance(d, {0, 0, 0}), 10.3f);
  // It started 25 from the origin, so it must have covered at least 14 units to get here.
  EXPECT_LE(FlatDistance(bot.Position(), {0, 0, 0}), 11.0f) << "it went there";
}

}  // namespace
