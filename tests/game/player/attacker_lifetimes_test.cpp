/*
 * Checks that the attacker copes when objects it refers to disappear: the aimed target, the worn
 * costume, or a weapon model that goes down with its costume. Destruction takes effect at the end
 * of a frame, so the tests look both before and after running one. Engine handles turn false once
 * their object is gone, which lets a test ask about it without touching a dead pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attacker_world.h"
#include "content/player/costumes.h"
#include "game/player/costume_template.h"

namespace attacker_test {
namespace {

using Strings = std::vector<std::string>;

// Picks the first costume that is neither the default nor a reward. If there is none it falls back
// to the default, so callers get a valid costume but not necessarily a different one.
const Kelvane::Player::CostumeTemplate& OtherCostume() {
  for (const auto* costume : content::AllCostumes())
    if (costume != &content::DefaultCostume() && !costume->IsReward()) return *costume;
  return content::DefaultCostume();
}

TEST(PlayerAttacker, AnAimedFighterThatIsDestroyedIsNeverReached) {
  AttackerWorld w;
  w.Arm(WeaponType::AssaultRifle, 0.05f, 1, 100);
  w.attacker->SetTarget(w.target.hitBox);
  w.attacker->StartAttack();
  w.world.app.RunSeconds(0.2);
  const size_t hits = w.log.size();
  ASSERT_GT(hits, 0u);

  w.target.info->Object().Destroy();
  w.world.app.RunSeconds(0.5);
  EXPECT_EQ(w.attacker->CurrentTarget(), nullptr);
  EXPECT_EQ(w.log.size(), hits) << "shots go on, hitting nothing";
  // Each hit cost one round, so with 4 hits exactly 96 would be left had firing ended with the
  // target. Fewer than that shows that later shots were made and hit nothing.
  EXPECT_LT(w.attacker->CurrentWeaponAmoCount(), 100 - static_cast<int>(hits));
  EXPECT_TRUE(w.attacker->IsAttacking());
}

TEST(PlayerAttacker, ACostumeChangeKeepsTheWeaponAndOnlyTheNewAnimatorStrikes) {
  AttackerWorld w;
  Weapon& pistol = w.Arm(WeaponType::Pistol, 0.1f, 1, 100);
  w.attacker->SetTarget(w.target.hitBox);
  w.attacker->StartAttack();
  w.world.app.RunSeconds(0.3);
  engine::Handle<Kelvane::Player::PlayerAnimator> oldAnimator(&w.Animator());
  engine::Handle<engine::GameObject> oldCostume(&w.fighter->Worn().Object());

  w.fighter->ChangeCostume(&OtherCostume());
  EXPECT_EQ(pistol.GetTransform().Parent(), w.fighter->Worn().PistolParent());
  w.attacker->SetUnarmed();
  ASSERT_TRUE(oldAnimator) << "the old costume goes at the end of the frame";
  w.log.clear();
  // No frame has run since the change, so both animators exist at this moment. If the attacker
  // were still subscribed to the old one, a single blow could land twice.
  oldAnimator->OnUnarmedAttack.Raise();
  EXPECT_TRUE(w.log.empty()) << "the replaced costume's animator no longer strikes";
  w.Animator().OnUnarmedAttack.Raise();
  EXPECT_EQ(w.log, Strings{"Player hits Target for 10"});
  // The blow that just landed started the unarmed cooldown; it is ended here before the fighter
  // goes back to its weapon.
  w.attacker->DisableCooldown();
  w.attacker->SetArmed();

  w.world.app.RunFrames(1);
  EXPECT_FALSE(oldCostume) << "gone now";
  EXPECT_FALSE(oldAnimator);
  EXPECT_EQ(w.attacker->CurrentWeapon(), &pistol) << "the weapon survived the old costume";
  w.log.clear();
  // There is no new StartAttack: the attack begun before the costume change has to carry on
  // through SetUnarmed and SetArmed.
  w.world.app.RunSeconds(0.5);
  EXPECT_FALSE(w.log.empty()) << "and still fires";
}

TEST(PlayerAttacker, AWeaponLostWithItsCostumeCountsAsThrownAndNothingReachesIt) {
  AttackerWorld w;
  w.Arm(WeaponType::Flamethrower, 0.1f, 1, 100);
  w.attacker->SetTarget(w.target.hitBox);
  w.attacker->StartAttack();
  w.world.app.RunSeconds(0.3);
  ASSERT_TRUE(w.attacker->FlamethrowEffect()->ActiveSelf());
  w.log.clear();

  // A costume that goes without DepriveWeapons takes the models hung on it along.
  w.fighter->Worn().Object().Destroy();
  // The costume goes at the end of the first frame; the second lets the attacker run once without
  // its model.
  w.world.app.RunFrames(2);
  EXPECT_FALSE(w.attacker->IsHasWeapon());
  EXPECT_FALSE(w.attacker->IsAttacking());
  EXPECT_EQ(w.attacker->CurrentTarget(), nullptr);
  EXPECT_EQ(w.log, Strings{"throw"}) << "its owner leaves attack mode";
  EXPECT_EQ(w.attacker->ModelOf(WeaponType::Flamethrower), nullptr);
  EXPECT_EQ(w.attacker->FlamethrowEffect(), nullptr) << "the flame sat on the flamethrower";

  // Calls the attacker's methods with the flamethrower model and the costume gone. They have to
  // return quietly, even when handed the lost kind again or given null parents to hang weapons on,
  // and the log must still hold the single throw afterwards.
  w.attacker->StartAttack();
  w.attacker->Shoot();
  w.attacker->FirearmShoot();
  w.attacker->StopAttack();
  w.attacker->TryForceThrowWeapon();
  w.attacker->TrySetNewWeapon(w.pickUps[WeaponType::Flamethrower], false);
  w.attacker->SetUnarmed();
  w.attacker->StartAttack();
  w.attacker->EquipWeapons(nullptr, nullptr, nullptr);
  w.attacker->DepriveWeapons();
  w.world.app.RunSeconds(1);
  EXPECT_EQ(w.log, Strings{"throw"});
  // Nothing is checked after this pair; the test passes if switching the component off and on gets
  // by without the lost objects.
  w.attacker->SetEnabled(false);
  w.attacker->SetEnabled(true);
}

}  // namespace
}  // namespace attacker_test
