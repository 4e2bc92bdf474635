/*
 * Checks the rhythm of a bot's shots, when it changes target and how long it rests after a burst.
 * HitLog listens to the hit event shared by all Health objects and keeps the hits dealt by one
 * bot, which the tests compare with the brain's own counters and times. Listeners are attached
 * after the world is built but before any frame runs with the bot armed, so the first shot is
 * recorded too.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bots_world.h"
#include "game/combat/health.h"

namespace {

using bots_test::Bot;
using bots_test::BotsWorld;
using bots_test::Placement;
using bots_test::Target;
using bots_test::WeaponType;

// Every hit the bot lands, with the frame it landed in and the damage.
struct Hit {
  int64_t frame;
  // Level time in seconds, taken from the same clock as the brain's NextAttackTime.
  double time;
  float damage;
  bool killed;
};

struct HitLog {
  std::vector<Hit> hits;
  void Listen(BotsWorld& world, const Bot& bot) {
    // The dealer is matched by address, so hits dealt by any other character are left out of the
    // log.
    const Kelvane::CharacterInfo* self = bot.brain->GetComponent<Kelvane::CharacterInfo>();
    Health::OnAnyHit().AddListener(
        [this, &world, self](const Kelvane::CharacterInfo& dealer, Health&, float damage, bool killed) {
          if (&dealer == self) hits.push_back({world.Frame(), world.Now(), damage, killed});
        });
  }
};

TEST(BotShooting, AtMostFourShotsASecondEachHittingAtOnce) {
  struct Case {
    const char* name;
    int fps;
    WeaponType weapon;
    int framesBetweenShots;  // the first frame on which more than 0.25 s have gathered
  };
  // The gap must exceed 0.25 s. At 64 frames a second 16 frames make exactly 0.25, so the shot
  // comes on the 17th; at 50, 12 frames give 0.24 and 13 give 0.26; at 30, 8 give 0.267; at 25, 7
  // give 0.28. The gap stays the same from shot to shot, so the surplus over 0.25 is not carried
  // into the next one.
  const Case cases[] = {
      {"64 frames a second: 0.25 s exactly is not enough", 64, WeaponType::Pistol, 17},
      {"50 frames a second, an assault rifle", 50, WeaponType::AssaultRifle, 13},
      {"30 frames a second, a submachine gun faster than the bot", 30, WeaponType::Smg3, 8},
      {"25 frames a second, the flamethrower", 25, WeaponType::Flamethrower, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    Target target;
    BotsWorld world(
        [&](engine::Scene& scene, BotsWorld& w) {
          // Only 5 units apart, so this normal bot is within its reach of 10 from the start and
          // shoots without walking.
          bot = w.AddDressedBot(scene, Placement("Shooter", {0, 0, -10}));
          target = w.AddTarget(scene, "Target", {0, 0, -5});
        },
        c.fps);
    HitLog log;
    log.Listen(world, bot);
    Kelvane::Weapons::Weapon& weapon = bot.Arm(c.weapon);
    int shots = 0;
    weapon.OnShoot.AddListener([&] { ++shots; });
    std::vector<float> healthAtShot;
    // Reads the health from inside the shot event, which shows whether the damage was dealt before
    // or after the event was raised.
    weapon.OnShoot.AddListener([&] { healthAtShot.push_back(target.health->CurrentHealth()); });

    world.app.RunSeconds(10.5);
    // The slowest case, 7 frames at 25 a second, allows at most about 37 shots in 10.5 seconds, so
    // 30 leaves time for the bot to get started.
    ASSERT_GE(log.hits.size(), 30u);
    EXPECT_EQ(static_cast<size_t>(shots), log.hits.size()) << "one round per hit";
    for (size_t i = 1; i < log.hits.size(); ++i) {
      EXPECT_EQ(log.hits[i].frame - log.hits[i - 1].frame, c.framesBetweenShots) << "shot " << i;
      EXPECT_GT(log.hits[i].time - log.hits[i - 1].time, Kelvane::Player::Fake::FakePlayer::TIME_BETWEEN_SHOOT);
    }
    // Any second of the run holds four shots at most.
    for (size_t i = 4; i < log.hits.size(); ++i) EXPECT_GT(log.hits[i].time - log.hits[i - 4].time, 1.0);
    // The damage lands with the shot: the weapon's damage, no multiplier, before the round goes.
    for (size_t i = 0; i < log.hits.size(); ++i) {
      EXPECT_FLOAT_EQ(log.hits[i].damage, static_cast<float>(weapon.Damage()));
      // The first shot already reads one hit's damage, hence i + 1.
      EXPECT_FLOAT_EQ(healthAtShot[i], target.health->StartHealth() - weapon.Damage() * static_cast<float>(i + 1));
    }
  }
}

}  // namespace

namespace {

TEST(BotShooting, AFlagInvaderChangesTargetAfterThreeToNineShots) {
  Bot bot;
  Target left, right;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    // Each target is about 11.7 from the start and the bot roams only 2, so both stay within its
    // reach of 20 and only the shot count makes it switch.
    bot = w.AddDressedBot(scene, Placement("Invader", {0, 0, -10}, true, 2));
    left = w.AddTarget(scene, "Left", {-6, 0, 0});
    right = w.AddTarget(scene, "Right", {6, 0, 0});
  });
  HitLog log;
  log.Listen(world, bot);
  // A multiset keeps repeated names, so it counts how often each target was chosen.
  std::multiset<std::string> chosen;
  bot.brain->OnEnemyTargetChosen.AddListener(
      [&](Kelvane::Player::Fake::FakePlayer&, Health& enemy) { chosen.insert(enemy.Object().Name()); });
  bot.Arm(WeaponType::Pistol);

  std::vector<int> bursts, counts;
  std::set<int> distinct;
  bool attacking = false;
  size_t hitsAtStart = 0;
  int count = 0;
  // A burst runs from the first attacking frame to the first frame without an attack. This needs
  // at least one idle frame between two targets; otherwise two bursts would merge and the hit
  // count would not match.
  for (int frame = 0; frame < 60 * 90; ++frame) {
    world.app.RunFrames(1);
    const bool now = bot.brain->IsProcessAttack();
    if (now && !attacking) {
      hitsAtStart = log.hits.size();
      // Read at the start of the burst, because by its end the limit may already have been drawn
      // for the next target.
      count = bot.brain->AttackCountToChangeTarget();
      EXPECT_EQ(bot.brain->AttackCount(), 0) << "each target starts a new count";
    }
    // Only finished bursts are stored, so one cut off by the end of the run cannot fail the
    // comparison below.
    if (!now && attacking) {
      bursts.push_back(static_cast<int>(log.hits.size() - hitsAtStart));
      counts.push_back(count);
      distinct.insert(count);
    }
    attacking = now;
  }
  ASSERT_GE(bursts.size(), 30u);
  for (size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_EQ(bursts[i], counts[i]) << "burst " << i;
    EXPECT_GE(bursts[i], Kelvane::Player::Fake::FakePlayer::MIN_ATTACK_COUNT_TO_CHANGE_TARGET);
    // The upper limit is exclusive: a burst stays below MAX but may equal MIN.
    EXPECT_LT(bursts[i], Kelvane::Player::Fake::FakePlayer::MAX_ATTACK_COUNT_TO_CHANGE_TARGET);
  }
  EXPECT_GE(distinct.size(), 5u) << "the count is drawn anew for each target";
  EXPECT_GE(chosen.count("Left"), 5u);
  EXPECT_GE(chosen.count("Right"), 5u);
  EXPECT_GE(chosen.size(), bursts.size()) << "a target is chosen again after every burst";
}

TEST(BotShooting, AFlagInvaderRestsFiveSecondsAfterAKillOrAnEmptyWeapon) {
  struct Case {
    const char* name;
    bool isFlagInvader;
    int rounds;
    float targetHealth;
    double rest;  // seconds from the end of the burst to the next enemy chosen
  };
  // Each burst ends on the third hit: three pistol shots use up 30 health, and three rounds empty
  // the weapon while 100000 health keeps the target alive.
  const Case cases[] = {
      {"a flag invader after a kill", true, 1000, 30, 5.0},
      {"a flag invader after its weapon ran empty", true, 3, 100000, 5.0},
      {"a normal bot after a kill hunts on at once", false, 1000, 30, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    Target target;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
      bot = w.AddDressedBot(scene, Placement("Bot", {0, 0, -10}, c.isFlagInvader, 2));
      target = w.AddTarget(scene, "Target", {0, 0, -3}, c.targetHealth);
    });
    HitLog log;
    log.Listen(world, bot);
    std::vector<double> chosenAt;
    bot.brain->OnEnemyTargetChosen.AddListener(
        [&](Kelvane::Player::Fake::FakePlayer&, Health&) { chosenAt.push_back(world.Now()); });
    bot.Arm(WeaponType::Pistol, c.rounds);

    ASSERT_TRUE(world.RunUntil([&] { return log.hits.size() >= 3; }));
    // The loop stops right after the frame of the third hit, so the checks that follow see the
    // brain as that frame left it.
    const double burstEnd = log.hits.back().time;
    EXPECT_FALSE(bot.brain->IsProcessAttack());
    EXPECT_EQ(bot.brain->CurrentEnemyTarget(), nullptr);
    if (c.isFlagInvader) {
      EXPECT_NEAR(bot.brain->NextAttackTime(), burstEnd + c.rest, 1e-6);
      EXPECT_EQ(bot.brain->AttackCount(), 3) << "a kill or an empty weapon does not reset the count";
    }
    // Alive and within reach again, and a weapon in hand again.
    target.Revive();
    // Only the emptied weapon has been thrown away. No frame runs between the end of the burst and
    // this line, so a normal bot finds a living enemy on its very next frame.
    if (!bot.attacker->IsHasWeapon()) bot.Arm(WeaponType::Pistol);
    const size_t chosenBefore = chosenAt.size();
    // Eight seconds leave room for the rest of five.
    ASSERT_TRUE(world.RunUntil([&] { return chosenAt.size() > chosenBefore; }, 60 * 8));
    const double next = chosenAt.back();
    EXPECT_GT(next, burstEnd + c.rest);
    // The choice falls on the first frame past the rest, at most 1/60 s late; the extra half frame
    // absorbs rounding.
    EXPECT_LE(next, burstEnd + c.rest + 1.5 / 60) << "on the first frame it may";
    EXPECT_TRUE(world.RunUntil([&] { return bot.brain->IsProcessAttack(); }, 2));
  }
}

TEST(BotShooting, ShotCountAndRestSurviveDeath) {
  Bot bot;
  Target target;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Invader", {0, 0, -10}, true, 2));
    target = w.AddTarget(scene, "Target", {0, 0, -3}, 20);
  });
  bot.Arm(WeaponType::Pistol);
  ASSERT_TRUE(world.RunUntil([&] { return target.health->CurrentHealth() <= 0; }));
  const double rest = bot.brain->NextAttackTime();
  const int count = bot.brain->AttackCount();
  EXPECT_EQ(count, 2);
  EXPECT_GT(rest, world.Now());

  bot.Kill(*world.dealer);
  // The limit of 150 frames is 2.5 seconds, half of the five second rest, so the bot is back while
  // the rest is still running.
  ASSERT_TRUE(world.RunUntil([&] { return !bot.brain->IsDead(); }, 150)) << "respawned and back on";
  EXPECT_LT(world.Now(), rest) << "still resting";
  EXPECT_EQ(bot.brain->AttackCount(), count);
  // Compared exactly, since dying and respawning must leave the stored time untouched.
  EXPECT_EQ(bot.brain->NextAttackTime(), rest);
}

}  // namespace
