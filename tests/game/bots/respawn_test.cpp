/*
 * Follows bots through death, respawn and the choice of a costume in a simulated level. A kill
 * takes effect at once: the weapon is dropped and a respawn is requested. The bot returns to its
 * start one second later, and its brain comes on within another second; until then it still counts
 * as dead. Once on, the brain heads for a costume zone, and entering one dresses the bot. Event
 * times are taken from the level clock, and waits are limited so that a missing event fails the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "bots_world.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/player/costume.h"
#include "game/player/costume_template.h"
#include "game/player/player_animator.h"
#include "game/weapons/firearm.h"

namespace {

using bots_test::Bot;
using bots_test::BotsWorld;
using bots_test::FlatDistance;
using bots_test::Placement;
using bots_test::WeaponType;
using Kelvane::Player::IReSpawnable;
using Kelvane::Player::Fake::FakePlayer;

constexpr double FRAME = 1.0 / 60;

// What happened to one bot, with the level-clock times.
struct BotTimes {
  std::vector<double> brainOn, reSpawned;
  std::vector<IReSpawnable*> needReSpawn;
};

// The listeners keep references to `world` and `times`, so neither may move or go away while the
// level runs.
void Watch(Bot& bot, BotsWorld& world, BotTimes& times) {
  bot.brain->OnBrainStarted.AddListener([&times, &world](FakePlayer&) { times.brainOn.push_back(world.Now()); });
  bot.brain->OnReSpawned.AddListener([&times, &world](FakePlayer&) { times.reSpawned.push_back(world.Now()); });
  bot.brain->OnNeedReSpawn().AddListener([&times](IReSpawnable* who) { times.needReSpawn.push_back(who); });
}

TEST(BotDeath, DropsItsWeaponAndRespawnsOneSecondLaterWithTheBrainBackWithinASecond) {
  constexpr int BOTS = 8;
  std::vector<Bot> bots;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    // Places the bots six units apart along x, from -21 for the first to -21 + 6 * 7 = 21 for the
    // eighth.
    for (int i = 0; i < BOTS; ++i)
      bots.push_back(w.AddDressedBot(scene, Placement("Bot", {-21.0f + 6.0f * static_cast<float>(i), 0, -22})));
  });
  // Sized in full before watching; growing the vector later would move the elements that the
  // listeners refer to.
  std::vector<BotTimes> times(BOTS);
  for (int i = 0; i < BOTS; ++i) Watch(bots[i], world, times[i]);
  world.app.RunSeconds(1.1);
  for (int i = 0; i < BOTS; ++i) {
    ASSERT_EQ(times[i].brainOn.size(), 1u) << "on within a second of the start";
    EXPECT_LE(times[i].brainOn[0], 1.0 + FRAME);
  }
  std::vector<Kelvane::Weapons::Firearm*> pistols;
  pistols.reserve(bots.size());
  // The firearms are remembered now because a dead bot no longer has its weapon to ask for.
  for (Bot& bot : bots) pistols.push_back(dynamic_cast<Kelvane::Weapons::Firearm*>(&bot.Arm(WeaponType::Pistol)));
  world.app.RunSeconds(2);  // they roam, armed

  // All bots are killed with no frame in between, so one time of death serves for them all.
  const double death = world.Now();
  std::vector<engine::Vector3> diedAt;
  for (Bot& bot : bots) {
    diedAt.push_back(bot.Position());
    bot.Kill(*world.dealer);
  }
  // Nothing has run since the kills, so these are the direct effects of dying. The death trigger
  // is still waiting to be taken by the animator, which is why it can be seen set.
  for (int i = 0; i < BOTS; ++i) {
    SCOPED_TRACE(i);
    const Bot& bot = bots[i];
    EXPECT_TRUE(bot.brain->IsDead());
    EXPECT_FALSE(bot.attacker->IsHasWeapon()) << "the weapon is dropped";
    EXPECT_FALSE(pistols[i]->Body()->IsEnabled()) << "its model hidden";
    EXPECT_EQ(bot.agent->ObstacleAvoidance(), engine::ObstacleAvoidanceType::HighQuality)
        << "dropped without the throw event";
    EXPECT_FALSE(bot.brain->IsCostumeSelected());
    EXPECT_EQ(bot.brain->TargetWeapon(), nullptr);
    ASSERT_EQ(times[i].needReSpawn.size(), 1u);
    EXPECT_EQ(times[i].needReSpawn[0], static_cast<IReSpawnable*>(bot.brain));
    EXPECT_TRUE(bot.brain->Animator()->GetAnimator()->IsTriggerSet(Kelvane::Player::PlayerAnimator::DEAD));
  }

  // Stops just short of the one-second respawn, so a bot that came back too early would be caught
  // here.
  world.app.RunSeconds(0.98);
  for (int i = 0; i < BOTS; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(times[i].reSpawned.empty());
    EXPECT_LT(FlatDistance(bots[i].Position(), diedAt[i]), 0.05f) << "the body lies where it fell";
    EXPECT_EQ(std::string(bots[i].brain->Animator()->GetAnimator()->GetCurrentStateInfo(0).name), "Dead");
  }

  // This reaches 3.08 s after the death, past the respawn at 1 s and the latest brain start at
  // about 2 s.
  world.app.RunSeconds(2.1);
  std::set<int> delays;  // tenths of a second
  for (int i = 0; i < BOTS; ++i) {
    SCOPED_TRACE(i);
    const Bot& bot = bots[i];
    ASSERT_EQ(times[i].reSpawned.size(), 1u);
    // An event falls on a frame, so it may be off by one frame; the tiny extra absorbs rounding in
    // the sum.
    EXPECT_NEAR(times[i].reSpawned[0], death + 1.0, FRAME + 1e-9);
    ASSERT_EQ(times[i].brainOn.size(), 2u);
    const double delay = times[i].brainOn[1] - times[i].reSpawned[0];
    EXPECT_GE(delay, 0.0);
    EXPECT_LE(delay, 1.0 + FRAME);
    // Cuts the delay to tenths, so 0.37 s counts as 3. Three different values among eight bots
    // show that they do not all wait equally long.
    delays.insert(static_cast<int>(delay * 10));
    EXPECT_EQ(bot.health->CurrentHealth(), bot.health->StartHealth());
    EXPECT_FALSE(bot.brain->IsDead());
  }
  EXPECT_GE(delays.size(), 3u) << "bots come back at staggered moments";
}

TEST(BotDeath, ARespawnPutsTheBotAtItsStartAndADeathBeforeTheBrainIsOnKeepsItOff) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Bot", {8, 0, -18}));
    // Turned away from the default heading, so that the check after the respawn can tell a
    // restored rotation from a reset one.
    bot.Object().GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  });
  BotTimes times;
  Watch(bot, world, times);
  bot.Arm(WeaponType::AssaultRifle);
  world.app.RunSeconds(6);
  ASSERT_GT(FlatDistance(bot.Position(), {8, 0, -18}), 3.0f) << "it roamed off";

  bot.Kill(*world.dealer);
  // Stops on the very frame of the respawn, before the bot can walk anywhere. The limit is one
  // second of frames plus one.
  ASSERT_TRUE(world.RunUntil([&] { return !times.reSpawned.empty(); }, 61));
  EXPECT_LT(FlatDistance(bot.Position(), {8, 0, -18}), 0.05f);
  EXPECT_NEAR(bot.Object().GetTransform().EulerAngles().y, 90.0f, 0.5f);
  EXPECT_TRUE(bot.agent->IsActiveAndEnabled());
  EXPECT_FALSE(bot.agent->HasDestination()) << "its old path is gone";
  // One more frame gives the agent a chance to pull the body back towards its old place, which
  // must not happen.
  world.app.RunFrames(1);
  EXPECT_LT(FlatDistance(bot.Position(), {8, 0, -18}), 0.05f) << "it appears at its start, not on its way back";

  // Killed again while it waits for its brain: it stays off until the next respawn.
  ASSERT_TRUE(bot.brain->IsDead());
  // Counted before the second kill; any growth during the next wait would mean that the start
  // still pending from the first respawn had gone through.
  const size_t on = times.brainOn.size();
  bot.Kill(*world.dealer);
  // Ends just before the second respawn is due, so no brain start is legitimate within this time.
  world.app.RunSeconds(0.99);
  EXPECT_EQ(times.brainOn.size(), on);
  EXPECT_TRUE(bot.brain->IsDead());
  ASSERT_TRUE(world.RunUntil([&] { return times.brainOn.size() > on; }, 130));
  EXPECT_EQ(times.reSpawned.size(), 2u);
  EXPECT_GT(bot.health->CurrentHealth(), 0);
}

// The bot starts 15 units from the only zone and walks there by itself. Whatever the kind of zone,
// it must be dressed on entry, with no payment, advertisement or change of size.
TEST(BotCostumes, AnyZoneABotWalksIntoDressesItAtOnce) {
  struct Case {
    const char* name;
    content::CostumeZoneKind kind;
    const char* costume;
  };
  const Case cases[] = {
      {"a free zone", content::CostumeZoneKind::Free, "Costume_Ninja"},
      {"a paid zone: no stay for a bot", content::CostumeZoneKind::Paid, "Costume_Knight"},
      {"a reward zone: no advertisement for a bot", content::CostumeZoneKind::Reward, "Costume_Astronaut"},
      {"the giant zone: a bot is never a giant", content::CostumeZoneKind::Giant, "Costume_Giant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
      bot = w.AddBot(scene, Placement("Bot", {0, 0, -20}));
      w.AddZone(scene, c.kind, {0, 0, -5});
    });
    // Remembered to show that the costume really changed, since the bot already has one before it
    // reaches the zone.
    const Kelvane::Player::CostumeTemplate* before = bot.costumes->CurrentCostumeReference();
    ASSERT_TRUE(world.RunUntil([&] { return bot.brain->IsCostumeSelected(); }, 60 * 10));
    // Checked on the frame the costume is selected, so a bot that had to stay or wander first
    // would not get by on the final costume alone.
    EXPECT_LT(FlatDistance(bot.Position(), {0, 0, -5}), 2.5f) << "dressed as it walked in";
    EXPECT_NE(bot.costumes->CurrentCostumeReference(), before);
    EXPECT_EQ(bot.costumes->CurrentCostumeReference()->Name(), c.costume);
    EXPECT_EQ(bot.brain->Animator(), bot.costumes->CurrentCostume()->Animator()) << "the new costume's animator";
    EXPECT_EQ(bot.Object().GetTransform().LocalScale(), engine::Vector3::One());
    // Its weapons hang on the new costume.
    EXPECT_TRUE(bot.attacker->ModelOf(WeaponType::Pistol)
                    ->GetTransform()
                    .IsChildOf(bot.costumes->CurrentCostume()->GetTransform()));
  }
}

// Repeats one life, death and second choice under six seeds. The costume must survive the respawn
// both as template and as instance, while the selection is cleared and drawn again.
TEST(BotCostumes, ARespawnedBotKeepsItsCostumeAndWalksToANewlyChosenZone) {
  const engine::Vector3 places[] = {{-18, 0, 5}, {0, 0, 18}, {18, 0, 5}};
  // Pairs of the zones chosen before and after the death. Being a set, it keeps a repeated pair
  // once.
  std::set<std::pair<int, int>> choices;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Bot bot;
    BotsWorld world(
        [&](engine::Scene& scene, BotsWorld& w) {
          bot = w.AddBot(scene, Placement("Bot", {0, 0, -20}));
          w.AddZone(scene, content::CostumeZoneKind::Free, places[0]);
          w.AddZone(scene, content::CostumeZoneKind::Paid, places[1]);
          w.AddZone(scene, content::CostumeZoneKind::Reward, places[2]);
        },
        60, seed);
    ASSERT_TRUE(world.RunUntil([&] { return bot.brain->IsCostumeSelected(); }, 60 * 15));
    const int first = bot.brain->SelectedCostumeIndex();
    const Kelvane::Player::CostumeTemplate* worn = bot.costumes->CurrentCostumeReference();
    const Kelvane::Player::Costume* instance = bot.costumes->CurrentCostume();
    // The selected index counts zones in the order they were added, which is also the order of
    // `places`; the target check further down relies on this.
    EXPECT_EQ(worn, world.zones->CostumeGivers()[static_cast<size_t>(first)]->CostumePrefab());

    bot.Kill(*world.dealer);
    // The bot counts as dead until its brain is on again, up to two seconds after the kill; 150
    // frames leave half a second to spare.
    ASSERT_TRUE(world.RunUntil([&] { return !bot.brain->IsDead(); }, 150));
    EXPECT_EQ(bot.costumes->CurrentCostumeReference(), worn) << "kept across the respawn";
    EXPECT_EQ(bot.costumes->CurrentCostume(), instance) << "the same body, not a new one";
    // The bot still wears the costume, but the selection is open again, and this is what sends it
    // to a zone once more.
    EXPECT_FALSE(bot.brain->IsCostumeSelected());
    // The new choice is read one frame after the brain comes on.
    world.app.RunFrames(1);
    const int second = bot.brain->SelectedCostumeIndex();
    choices.insert({first, second});
    EXPECT_EQ(bot.brain->CurrentTargetPosition(), places[second]) << "heading for the zone chosen now";
    ASSERT_TRUE(world.RunUntil([&] { return bot.brain->IsCostumeSelected(); }, 60 * 15));
    EXPECT_EQ(bot.costumes->CurrentCostumeReference(),
              world.zones->CostumeGivers()[static_cast<size_t>(second)]->CostumePrefab());
  }
  std::set<int> seconds;
  for (auto [a, b] : choices) seconds.insert(b);
  // A single run may well draw the same zone twice, so the variety is judged over all the seeds
  // together.
  EXPECT_GE(seconds.size(), 2u) << "the zone is drawn anew at each respawn";
}

}  // namespace

namespace {

// With one zone the draw can only give index 0, so the new goal always equals the old one. A bot
// that skipped an unchanged goal would stand still after the respawn, as its path is gone.
TEST(BotCostumes, DrawingTheSameZoneAgainSendsTheBotBackToIt) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddBot(scene, Placement("Bot", {0, 0, -20}));
    w.AddZone(scene, content::CostumeZoneKind::Paid, {15, 0, 10});
  });
  ASSERT_TRUE(world.RunUntil([&] { return bot.brain->IsCostumeSelected(); }, 60 * 15));
  bot.Kill(*world.dealer);
  ASSERT_TRUE(world.RunUntil([&] { return !bot.brain->IsDead(); }, 150));
  EXPECT_EQ(bot.brain->SelectedCostumeIndex(), 0);
  // The goal is where it was before the death; the respawn dropped the path, so it is sent again.
  world.app.RunFrames(2);
  EXPECT_LT(FlatDistance(bot.agent->Destination(), {15, 0, 10}), 0.5f);
  EXPECT_TRUE(world.RunUntil([&] { return bot.brain->IsCostumeSelected(); }, 60 * 15));
}

}  // namespace

namespace {

// The second zone lies straight ahead of the start, so an armed bot walks into it and changes
// costume with the weapon in hand. The weapon, the rifle pose and the parent transform must all
// carry over to the new costume.
TEST(BotCostumes, AnArmedBotChangingCostumeKeepsItsWeaponInTheNewCostumesHands) {
  Bot bot;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Bot", {0, 0, -20}));
    w.AddZone(scene, content::CostumeZoneKind::Paid, {0, 0, -8});
  });
  world.app.RunFrames(3);
  ASSERT_TRUE(bot.brain->IsCostumeSelected());
  bot.Arm(WeaponType::AssaultRifle);
  // It roams the middle of the map, over the second zone on its way.
  bot.mover->MoveTo({0, 0, -8});
  // Kept only to notice the change of instance; it is compared and not used once the costume has
  // been replaced.
  const Kelvane::Player::Costume* first = bot.costumes->CurrentCostume();
  ASSERT_TRUE(world.RunUntil([&] { return bot.costumes->CurrentCostume() != first; }, 60 * 10));
  EXPECT_EQ(bot.costumes->CurrentCostumeReference()->Name(), "Costume_Knight");
  EXPECT_TRUE(bot.attacker->IsHasWeapon());
  EXPECT_EQ(bot.brain->Animator()->GetCurrentLocomotionTypeIndex(), Kelvane::Player::PlayerAnimator::RIFLE_LOCOMOTION);
  EXPECT_TRUE(bot.attacker->CurrentWeapon()->GetTransform().IsChildOf(bot.costumes->CurrentCostume()->GetTransform()));
  // The weapon is looked at once more after two further frames, so that a removal of the old
  // costume that takes effect late would show.
  world.app.RunFrames(2);
  EXPECT_NE(bot.attacker->CurrentWeapon(), nullptr) << "the weapon models outlive the old costume";
}

}  // namespace
