/*
 * Checks when an enemy shoots, whom it hits, who gets the credit and how its lasers behave. The
 * tests place targets around an enemy whose small patrol area keeps it nearly still, attach
 * RecordShots before the first frame and then run the level. The recorded shots are compared with
 * the health and kill events on the target's side. The enemy's finder supplies the targets, while
 * the attack timer runs on even without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/player/player_template.h"
#include "content/services/scene_services.h"
#include "enemies_fixture.h"
#include "game/economy/wallet.h"
#include "game/player/player.h"

namespace {

using enemies_test::EnemyLevel;
using enemies_test::Fighter;
using Kelvane::Enemies::Enemy;

constexpr float DT = 1.0f / 60.0f;
// Level-time slack for comparing a sum of float frame times with exact seconds.
constexpr double SLACK = 1e-4;

// Frames until a timer summing float frame times is strictly past `interval`.
int64_t FramesPast(float interval) {
  // Adds up float frame times one by one, since dividing the interval by DT could be a frame off
  // through rounding. A sum equal to the interval still asks for one more frame.
  float timer = 0;
  int64_t frames = 0;
  do {
    timer += DT;
    ++frames;
  } while (!(timer > interval));
  return frames;
}

// What the listener saw during one OnShoot call; healthBefore is read there, before the shot's
// damage is taken off.
struct Shot {
  double time;
  int64_t frame;
  std::string dealer;
  std::string target;
  float healthBefore;
  bool lasersOn;
};

// Records every shot of `enemy` with the level time, and whether its lasers were on by then.
void RecordShots(EnemyLevel& level, Enemy& enemy, std::vector<Shot>& shots) {
  auto* attacker = enemy.GetAttacker();
  // level and shots are held by reference and must stay alive while frames run; the attacker
  // pointer is copied because this local ends with the function.
  attacker->OnShoot.AddListener([&level, &shots, attacker](const Kelvane::CharacterInfo& dealer, Health& target) {
    shots.push_back({level.Now(), level.app.GetTime().FrameCount(), dealer.CharacterName(), target.Object().Name(),
                     target.CurrentHealth(), attacker->Lasers()->ActiveSelf()});
  });
}

TEST(EnemyAttacker, ShootsEveryIntervalUntilTheFighterDiesCreditedToTheEnemy) {
  struct Case {
    const char* name;
    float interval;
    int damage;
    float startHealth;
    int shotsToKill;
    float finalHealth;
  };
  // Health is not stopped at 0: 100 - 2 * 55 = -10 and 100 - 3 * 40 = -20.
  const Case cases[] = {
      {"the defaults: 55 every 5 s kill a 100-health fighter on the second shot", 5, 55, 100, 2, -10},
      {"a shot leaving exactly 0 kills", 2, 50, 100, 2, 0},
      {"three shots of 40", 1, 40, 100, 3, -20},
      {"one shot far beyond the health kills", 1.5f, 250, 100, 1, -150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fighter hero;
    Enemy* enemy = nullptr;
    Kelvane::CharacterInfo* enemyInfo = nullptr;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
      hero = l.AddFighter(scene, "Hero", {0, 0, 0});
      // Set while the scene is built, because the level's constructor fills the health right after
      // the load.
      hero.health->SetStartHealth(c.startHealth);
      // A patrol area of half a unit: the enemy stays 3 units from the fighter.
      enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
    });
    enemyInfo = enemy->Object().GetComponent<Kelvane::CharacterInfo>();
    auto* attacker = enemy->GetAttacker();
    // No frame has run yet, so the new interval and damage hold from the first shot on.
    attacker->SetTimeBetweenAttacks(c.interval);
    attacker->SetDamage(c.damage);

    std::vector<Shot> shots;
    RecordShots(level, *enemy, shots);
    std::vector<std::string> kills;
    hero.health->OnLastHit.AddListener(
        [&kills](const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo& victim) {
          kills.push_back(killer.CharacterName() + " > " + victim.CharacterName());
        });

    // Runs well past the last expected shot, 5 * (2 + 2) + 1 = 21 s for the defaults, so that a
    // shot at a dead fighter would be recorded.
    level.app.RunSeconds(c.interval * (c.shotsToKill + 2) + 1);

    ASSERT_EQ(static_cast<int>(shots.size()), c.shotsToKill) << "no shot once the fighter is dead";
    double previous = 0;
    int64_t previousFrame = 0;
    for (size_t i = 0; i < shots.size(); ++i) {
      SCOPED_TRACE("shot " + std::to_string(i + 1));
      // On the first frame after the interval, counted from the spawn (frame 1) or the previous shot.
      EXPECT_GT(shots[i].time - previous, c.interval - SLACK);
      EXPECT_LE(shots[i].time - previous, c.interval + DT + SLACK);
      EXPECT_EQ(shots[i].frame - previousFrame, FramesPast(c.interval));
      previousFrame = shots[i].frame;
      EXPECT_FLOAT_EQ(shots[i].healthBefore, c.startHealth - static_cast<float>(i) * static_cast<float>(c.damage));
      EXPECT_EQ(shots[i].target, "Hero");
      EXPECT_EQ(shots[i].dealer, enemyInfo->CharacterName());
      EXPECT_TRUE(shots[i].lasersOn) << "the lasers are on before the damage";
      previous = shots[i].time;
    }
    EXPECT_FLOAT_EQ(hero.health->CurrentHealth(), c.finalHealth);
    EXPECT_EQ(kills, std::vector<std::string>{enemyInfo->CharacterName() + " > Hero"});
    EXPECT_TRUE(enemies_test::FinderOf(*enemy).Targets().empty()) << "a killed fighter leaves the list at its death";
    EXPECT_EQ(hero.health->OnDead.Count(), 0u) << "and the finder no longer listens to it";
  }
}

TEST(EnemyAttacker, ShootsOnlyOnceTheIntervalIsStrictlyPast) {
  // At 64 frames a second the frame times sum to exactly 5 s after 320 frames: not yet a shot.
  Fighter hero;
  Enemy* enemy = nullptr;
  EnemyLevel level(
      [&](engine::Scene& scene, EnemyLevel& l) {
        hero = l.AddFighter(scene, "Hero", {0, 0, 0});
        enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
      },
      64);
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  // 1/64 has an exact binary form, so the timer reaches 5 without rounding and can tell > from >=.
  level.app.RunFrames(320);
  EXPECT_FLOAT_EQ(enemy->GetAttacker()->Timer(), 5.0f);
  EXPECT_TRUE(shots.empty());
  level.app.RunFrames(1);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].frame, 321);
  EXPECT_FLOAT_EQ(enemy->GetAttacker()->Timer(), 0.0f) << "the interval starts again at the shot";
}

TEST(EnemyAttacker, KillsThePlayerOnTheSecondShotWithoutPayingAnyone) {
  content::PlayerRig rig;
  Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    content::BuildSceneServices(scene);
    // The camera can be passed on here because EnemyLevel sets it before it calls this builder.
    rig = content::BuildPlayer(scene, l.camera, {0, 0, -2}, 0);
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
  });
  auto* health = rig.player->GetComponent<PlayerHealth>();
  ASSERT_FLOAT_EQ(health->CurrentHealth(), 100);
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  std::vector<std::string> kills;
  health->OnLastHit.AddListener([&kills](const Kelvane::CharacterInfo& killer, const Kelvane::CharacterInfo&) {
    kills.push_back(killer.CharacterName());
  });

  // Each shot may fall one frame after its 5 s, so the two spare frames cover this shot and the
  // one in the second run below.
  level.app.RunSeconds(5.0 + 2 * DT);
  EXPECT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 45);
  EXPECT_FALSE(rig.player->IsDead());

  level.app.RunSeconds(5.0);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(rig.player->IsDead());
  EXPECT_EQ(kills, std::vector<std::string>{enemy->GetCharacterInfo()->CharacterName()});
  EXPECT_EQ(Kelvane::Wallet::CurrentMoney(), 0) << "a kill by an enemy pays nothing";
}

TEST(EnemyAttacker, LasersTurnToTheTargetForAQuarterSecond) {
  Fighter hero;
  Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    // Off to the side, so that the lasers have to turn; straight ahead, a missing turn could go
    // unseen.
    hero = l.AddFighter(scene, "Hero", {4, 0, 0});
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
  });
  engine::GameObject* lasers = enemy->GetAttacker()->Lasers();
  ASSERT_NE(lasers, nullptr);
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  engine::Vector3 aimedAt;
  engine::Vector3 lasersForward;
  // Both directions are taken inside the damage event, at the moment of the shot, because the
  // patrolling enemy may move before the test reads them.
  hero.health->OnTakeDamage.AddListener([&](engine::Vector3) {
    aimedAt = (hero.Object().GetTransform().Position() - lasers->GetTransform().Position()).Normalized();
    lasersForward = lasers->GetTransform().Forward();
  });

  level.app.RunSeconds(4.9);
  EXPECT_FALSE(lasers->ActiveSelf()) << "off between shots";
  while (shots.empty()) level.app.RunFrames(1);
  EXPECT_TRUE(lasers->ActiveInHierarchy());
  EXPECT_GT(engine::Vector3::Dot(aimedAt, lasersForward), 0.9999f) << "turned to look at the target's position";

  const double shotAt = shots.front().time;
  // The boundary frame is left open: the loop ends about 14 frames after the shot, at 0.233 s, and
  // the two frames that follow reach about 0.267 s, past the quarter second.
  while (level.Now() < shotAt + 0.25 - DT - SLACK) {
    EXPECT_TRUE(lasers->ActiveSelf()) << "still on at " << level.Now() - shotAt << " s";
    level.app.RunFrames(1);
  }
  level.app.RunFrames(2);
  EXPECT_FALSE(lasers->ActiveSelf()) << "off again a quarter second after the shot";
}

TEST(EnemyAttacker, TheFirstFighterInAfterTheIntervalIsShotAtOnce) {
  Fighter hero;
  Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    hero = l.AddFighter(scene, "Hero", {0, 0, -15});
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
  });
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  // Longer than the default 5 s interval, so a shot is already due when the fighter, still 18
  // units away, comes in.
  level.app.RunSeconds(7);
  EXPECT_TRUE(shots.empty()) << "nobody in range";
  EXPECT_GT(enemy->GetAttacker()->Timer(), 7 - 0.1f) << "the time keeps running without a target";

  hero.MoveTo({0, 0, 0});
  int frames = 0;
  // Stops in the frame that finds the fighter, so the count below shows that the shot came in that
  // same frame. The limit of 10 turns a missing report into a failure and not an endless loop.
  while (!enemies_test::FinderOf(*enemy).IsHasTarget() && frames < 10) {
    level.app.RunFrames(1);
    ++frames;
  }
  ASSERT_LT(frames, 10) << "the volume reports the fighter";
  EXPECT_EQ(shots.size(), 1u) << "shot in the frame it was found";
  EXPECT_FLOAT_EQ(hero.health->CurrentHealth(), 45);
}

TEST(EnemyAttacker, EachShotPicksOneOfTheFightersInRangeAtRandom) {
  Fighter left, right;
  Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    left = l.AddFighter(scene, "Left", {-2, 0, 0});
    right = l.AddFighter(scene, "Right", {2, 0, 0});
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 3}}, {0, 0, 3}, 0.5f).enemies[0];
  });
  // Both in god mode: every shot finds them alive.
  left.health->EnableGodMod();
  right.health->EnableGodMod();
  // 0.05 s is three frames, so a shot comes every three or four frames, and 20 s, or 1200 frames,
  // give about 300 or more.
  enemy->GetAttacker()->SetTimeBetweenAttacks(0.05f);
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  level.app.RunSeconds(20);

  std::map<std::string, int> byTarget;
  for (const Shot& s : shots) ++byTarget[s.target];
  ASSERT_GT(shots.size(), 200u);
  // With 300 even picks the share has a standard deviation of about 0.03, so 0.4 to 0.6 leaves
  // room for more than three of them.
  const double leftShare = static_cast<double>(byTarget["Left"]) / static_cast<double>(shots.size());
  EXPECT_EQ(byTarget["Left"] + byTarget["Right"], static_cast<int>(shots.size()));
  EXPECT_GT(leftShare, 0.4);
  EXPECT_LT(leftShare, 0.6);
  EXPECT_FLOAT_EQ(left.health->CurrentHealth(), 100) << "god mode ignores the shots";
}

TEST(EnemyAttacker, AnEnemyNoSpawnerListsNeverShoots) {
  Fighter hero;
  Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    hero = l.AddFighter(scene, "Hero", {0, 0, 0});
    enemy = &content::BuildEnemy(scene, nullptr, {"Loner", {0, 0, 3}, {0, 0, 3}, 0.5f});
  });
  std::vector<Shot> shots;
  RecordShots(level, *enemy, shots);
  // Long enough for two shots at the default interval, if the enemy were alive.
  level.app.RunSeconds(12);
  EXPECT_TRUE(enemy->IsDead());
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(enemies_test::FinderOf(*enemy).IsHasTarget()) << "its volume stays off";
  EXPECT_FLOAT_EQ(hero.health->CurrentHealth(), 100);
}

}  // namespace
