/*
 * Follows a bot from choosing a pick-up to holding a weapon and losing it again. Pick-ups are
 * listed in the weapons holder during the build; the brain takes its target from there and the
 * agent walks to it. The tests compare the brain's goal, the agent's destination and the
 * attacker's weapon after a counted number of frames, because several of the rules are about what
 * happens on the very next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bots_world.h"
#include "game/player/player_animator.h"

namespace {

using bots_test::Bot;
using bots_test::BotsWorld;
using bots_test::FlatDistance;
using bots_test::Placement;
using bots_test::Weapon;
using bots_test::WeaponType;
using Kelvane::Player::PlayerAnimator;

TEST(BotWeapons, AWeaponTakenBySomeoneElseIsReplacedOnTheNextFrame) {
  struct Case {
    const char* name;
    int pickUps;
    // With fewer than two left the holder offers none: the goal stays where the taken one was.
    bool replaced;
  };
  // Taking one of three leaves two, enough for the holder to offer another. Taking one of two
  // leaves a single pick-up, which is below that minimum.
  const Case cases[] = {
      {"three pick-ups: another of the two left", 3, true},
      {"two pick-ups: the one left is not offered", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    std::vector<Weapon*> pickUps;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
      bot = w.AddDressedBot(scene, Placement("Fetcher", {0, 0, -20}));
      // Each place is at least 40 units from the bot, so it is still on its way when the test
      // takes the first weapon.
      const engine::Vector3 places[] = {{-20, 0, 15}, {0, 0, 20}, {20, 0, 15}};
      for (int i = 0; i < c.pickUps; ++i) pickUps.push_back(&w.AddPickUp(scene, WeaponType::Pistol, places[i]));
    });
    std::vector<Weapon*> chosen;
    bot.brain->OnWeaponTargetChosen.AddListener(
        [&](Kelvane::Player::Fake::FakePlayer&, Weapon& weapon) { chosen.push_back(&weapon); });
    // The choice is not there at once, so the bot gets up to two seconds to make it.
    ASSERT_TRUE(world.RunUntil([&] { return bot.brain->TargetWeapon() != nullptr; }, 120));
    world.app.RunSeconds(1);
    Weapon* first = bot.brain->TargetWeapon();
    ASSERT_EQ(chosen.size(), 1u) << "kept while nobody takes it";
    // The brain keeps the pick-up's exact position, while the agent's destination is allowed to
    // lie up to 0.5 from it.
    EXPECT_EQ(bot.brain->CurrentTargetPosition(), first->GetTransform().Position());
    EXPECT_LT(FlatDistance(bot.agent->Destination(), first->GetTransform().Position()), 0.5f);

    // Someone else gets there first.
    first->PickUp();
    // A single frame is all the bot gets to notice that its weapon is gone and to turn to another.
    world.app.RunFrames(1);
    if (!c.replaced) {
      // The target is cleared but the position is kept, so code that reads CurrentTargetPosition
      // must not take it as proof that a weapon is still waiting there.
      EXPECT_EQ(bot.brain->TargetWeapon(), nullptr);
      EXPECT_EQ(bot.brain->CurrentTargetPosition(), first->GetTransform().Position()) << "the goal is unchanged";
      continue;
    }
    Weapon* second = bot.brain->TargetWeapon();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->IsPickedUp());
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(bot.brain->CurrentTargetPosition(), second->GetTransform().Position());
    EXPECT_LT(FlatDistance(bot.agent->Destination(), second->GetTransform().Position()), 0.5f) << "heading there now";

    // It walks into it and takes it.
    ASSERT_TRUE(world.RunUntil([&] { return bot.attacker->IsHasWeapon(); }, 60 * 20));
    EXPECT_TRUE(second->IsPickedUp());
    // The bot takes the weapon by reaching it, so it must be standing close by when it has one in
    // hand.
    EXPECT_LT(FlatDistance(bot.Position(), second->GetTransform().Position()), 2.0f);
  }
}

TEST(BotWeapons, AWeaponThatCannotBeTakenLeavesTheBotWanderingWithTheSameGoal) {
  Bot bot;
  Weapon* paid = nullptr;
  BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
    bot = w.AddDressedBot(scene, Placement("Fetcher", {0, 0, -20}));
    // A paid pick-up never becomes ready for a bot: bots have no stay timer. Listed twice, it is
    // what the holder offers.
    paid = &content::BuildWeaponPickUp(scene, {WeaponType::Smg2, false, false}, {0, 0, -8});
    w.weapons->SetWeapons({paid, paid});
  });
  // From here on the brain has its goal; the frames below show what the agent does with it.
  ASSERT_TRUE(world.RunUntil([&] { return bot.brain->TargetWeapon() != nullptr; }, 120));
  ASSERT_EQ(bot.brain->TargetWeapon(), paid);

  std::vector<engine::Vector3> destinations;
  // Thirty seconds are plenty to cover the 12 units to the pick-up and then go on to other points.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    world.app.RunFrames(1);
    if (bot.agent->HasDestination() && (destinations.empty() || destinations.back() != bot.agent->Destination()))
      destinations.push_back(bot.agent->Destination());
  }
  EXPECT_FALSE(bot.attacker->IsHasWeapon());
  EXPECT_EQ(bot.brain->TargetWeapon(), paid);
  EXPECT_EQ(bot.brain->CurrentTargetPosition(), paid->GetTransform().Position());
  ASSERT_GE(destinations.size(), 3u) << "it wanders between random points";
  // Repeats in a row were merged above, so a count over 1 would mean that the bot left for another
  // point and was then sent back.
  int toThePickUp = 0;
  for (engine::Vector3 d : destinations)
    if (FlatDistance(d, paid->GetTransform().Position()) < 0.5f) ++toThePickUp;
  EXPECT_EQ(toThePickUp, 1) << "sent there once only";
}

TEST(BotWeapons, AWeaponInHandTurnsAttackModeOnAndThrowingItTurnsItOff) {
  struct Case {
    const char* name;
    WeaponType weapon;
    int locomotion;
  };
  // Only the pistol has a locomotion of its own here; the other three weapons share the rifle's.
  const Case cases[] = {
      {"a pistol", WeaponType::Pistol, PlayerAnimator::PISTOL_LOCOMOTION},
      {"an assault rifle", WeaponType::AssaultRifle, PlayerAnimator::RIFLE_LOCOMOTION},
      {"a flamethrower", WeaponType::Flamethrower, PlayerAnimator::RIFLE_LOCOMOTION},
      {"a submachine gun", WeaponType::Smg4, PlayerAnimator::RIFLE_LOCOMOTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    BotsWorld world([&](engine::Scene& scene, BotsWorld& w) {
      // The target stands 6 units away, within a normal bot's reach of 10, so the bot empties its
      // weapon without having to walk first.
      bot = w.AddDressedBot(scene, Placement("Bot", {0, 0, -10}));
      w.AddTarget(scene, "Target", {0, 0, -4});
    });
    world.app.RunFrames(2);
    EXPECT_EQ(bot.agent->ObstacleAvoidance(), engine::ObstacleAvoidanceType::None);
    bot.Arm(c.weapon, 2);
    // No frame has run since Arm, so avoidance and locomotion must change within the call that
    // hands over the weapon.
    EXPECT_EQ(bot.agent->ObstacleAvoidance(), engine::ObstacleAvoidanceType::HighQuality);
    EXPECT_EQ(bot.brain->Animator()->GetCurrentLocomotionTypeIndex(), c.locomotion);
    // Two shots empty the weapon, which is thrown away.
    ASSERT_TRUE(world.RunUntil([&] { return !bot.attacker->IsHasWeapon(); }, 120));
    EXPECT_EQ(bot.agent->ObstacleAvoidance(), engine::ObstacleAvoidanceType::None);
    EXPECT_EQ(bot.brain->Animator()->GetCurrentLocomotionTypeIndex(), PlayerAnimator::UNARMED_LOCOMOTION);
    EXPECT_FALSE(bot.brain->IsProcessAttack());
    // The agent is off while the bot stands and shoots, so losing the weapon must also switch it
    // back on or the bot would stay rooted there.
    EXPECT_TRUE(bot.agent->IsActiveAndEnabled()) << "walking again";
  }
}

}  // namespace
