/*
 * Checks that clones copy the player's looks and weapons: its costume, its weapon kind, its
 * locomotion type and its firing. The tests drive the group through the clone controller and then
 * inspect each clone's costume holder, animator, agent and attacker. Attack mode is the switch for
 * arms: EnableAttackMod arms the present clones and those that join later, DisableAttackMod
 * disarms them, and StartAttack has an effect only in between. Clones use their own weapon models,
 * so these must outlive a change of costume.
 */
#include "clones_fixture.h"

#include "content/weapons/weapon_models.h"
#include "game/player/group_member_destination_holder.h"
#include "game/weapons/weapon.h"

namespace clones_test {
namespace {

using Kelvane::Player::PlayerAnimator;
using Kelvane::Weapons::WeaponType;

// Uses EXPECT because the ASSERT macros need a function returning void. An unknown name is
// reported, but the null is still returned and the test goes on with it.
const Kelvane::Player::CostumeTemplate* Costume(const char* name) {
  const auto* costume = content::FindCostume(name);
  EXPECT_NE(costume, nullptr) << name;
  return costume;
}

// The clone's own weapon model of that kind, as its attacker holds it.
bool HoldsItsOwnModel(const PlayerClone& clone, WeaponType type) {
  // The check for a weapon comes first so that the later terms do not follow a null one. The last
  // term makes sure that the model hangs below this clone, and is not the player's weapon that was
  // passed to EnableAttackMod.
  Kelvane::Player::PlayerAttacker* attacker = clone.Attacker();
  return attacker->IsHasWeapon() && attacker->CurrentWeaponType() == type &&
         attacker->CurrentWeapon() == attacker->ModelOf(type) &&
         attacker->CurrentWeapon()->GetTransform().IsChildOf(clone.GetTransform());
}

TEST(PlayerClone, ClonesWearThePlayersCostumeAndChangeWithIt) {
  CloneWorld w;
  // The player changed costume before the clones came: they join in its costume.
  w.holder->SpawnCostume(Costume("Costume_Ninja"));
  // SpawnCostume replaced the costume and its animator, so the controller has to be given the new
  // animator before clones join.
  w.controller->ChangeAnimator(w.holder->CurrentCostume()->Animator());
  w.controller->AddClones(2);
  for (PlayerClone* clone : w.controller->Clones()) {
    EXPECT_EQ(clone->CostumeHolder()->CurrentCostumeReference(), Costume("Costume_Ninja"));
    EXPECT_EQ(clone->Animator(), clone->CostumeHolder()->CurrentCostume()->Animator()) << "the worn costume's animator";
  }

  // In attack mode, a costume change keeps the clones' weapons and locomotion.
  w.controller->EnableAttackMod(PlayerAnimator::RIFLE_LOCOMOTION, w.PlayerWeapon(WeaponType::AssaultRifle));
  // The clones are armed at this point, so their models hang on the costume about to be removed
  // and have to move to the new one first.
  w.controller->ChangeCostumes(Costume("Costume_Knight"));
  w.app.RunFrames(1);  // the old costumes go at the end of the frame
  for (PlayerClone* clone : w.controller->Clones()) {
    const Kelvane::Player::Costume* worn = clone->CostumeHolder()->CurrentCostume();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(clone->CostumeHolder()->CurrentCostumeReference(), Costume("Costume_Knight"));
    EXPECT_EQ(clone->Animator(), worn->Animator());
    EXPECT_EQ(clone->Animator()->GetCurrentLocomotionTypeIndex(), PlayerAnimator::RIFLE_LOCOMOTION);
    ASSERT_TRUE(HoldsItsOwnModel(*clone, WeaponType::AssaultRifle)) << "the weapon models survived the old costume";
    // Being held is not enough: the rifle must also sit on the new costume's parent, or it would
    // not follow the new body.
    EXPECT_EQ(clone->Attacker()->CurrentWeapon()->GetTransform().Parent(), worn->AssaultRifleParent());
  }
}

// Clones take up their own model of the player's weapon kind with the player's locomotion type,
// stop letting their agents turn them, and face where the player faces.
TEST(PlayerClone, InAttackModeClonesCarryThePlayersWeaponKind) {
  struct Case {
    WeaponType type;
    int locomotion;
  };
  const Case cases[] = {{WeaponType::Pistol, PlayerAnimator::PISTOL_LOCOMOTION},
                        {WeaponType::AssaultRifle, PlayerAnimator::RIFLE_LOCOMOTION},
                        {WeaponType::Flamethrower, PlayerAnimator::RIFLE_LOCOMOTION},
                        {WeaponType::Smg3, PlayerAnimator::RIFLE_LOCOMOTION}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Kelvane::Weapons::WeaponTypeName(c.type));
    CloneWorld w;
    w.controller->AddClones(2);
    // The player's weapon only tells the kind; each clone then takes its own model of it.
    w.controller->EnableAttackMod(c.locomotion, w.PlayerWeapon(c.type));
    EXPECT_TRUE(w.controller->IsAttackMod());
    EXPECT_FLOAT_EQ(w.controller->DestinationHolder()->CurrentRadius(), content::GROUP_ATTACK_RADIUS);
    // A clone that joins in attack mode is armed at once.
    w.controller->MultiplyClones(2);
    // The multiplication counts the player too: 1 + 2 makes 3, doubled makes 6, and without the
    // player 5 clones remain.
    ASSERT_EQ(w.controller->ClonesCount(), 5);
    for (PlayerClone* clone : w.controller->Clones()) {
      EXPECT_TRUE(HoldsItsOwnModel(*clone, c.type));
      EXPECT_EQ(clone->Animator()->GetCurrentLocomotionTypeIndex(), c.locomotion);
      EXPECT_FALSE(clone->GetAgent()->UpdateRotation());
    }
    // The clones' agents no longer turn them, so their facing has to be taken over from the player
    // while the group walks.
    w.mover->GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    w.Walk({0.05f, 0, 0}, 5);
    for (PlayerClone* clone : w.controller->Clones())
      EXPECT_NEAR(engine::Quaternion::Angle(clone->GetTransform().Rotation(), w.mover->GetTransform().Rotation()), 0,
                  0.01f);

    // Everything that attack mode changed has to be undone: radius, weapons, locomotion and the
    // agents' control over rotation.
    w.controller->DisableAttackMod();
    EXPECT_FLOAT_EQ(w.controller->DestinationHolder()->CurrentRadius(), content::GROUP_DEFAULT_RADIUS);
    for (PlayerClone* clone : w.controller->Clones()) {
      EXPECT_FALSE(clone->Attacker()->IsHasWeapon());
      EXPECT_EQ(clone->Animator()->GetCurrentLocomotionTypeIndex(), PlayerAnimator::UNARMED_LOCOMOTION);
      EXPECT_TRUE(clone->GetAgent()->UpdateRotation());
    }
    w.controller->AddClones(1);
    w.RunThroughAdvertisement();
    // This must hold before the last clone is looked at. Had nobody joined, back() would be one of
    // the five just disarmed, and the check would pass without proving anything.
    ASSERT_EQ(w.controller->ClonesCount(), 6);
    EXPECT_FALSE(w.controller->Clones().back()->Attacker()->IsHasWeapon()) << "out of attack mode, clones join unarmed";
  }
}

TEST(PlayerClone, ClonesFireWithThePlayerOnlyInAttackModeAndNotWhileDying) {
  CloneWorld w;
  w.controller->AddClones(2);
  // Attack mode is off, so the call reaches clones with empty hands and must not be remembered as
  // an attack.
  w.controller->StartAttack();
  w.app.RunFrames(3);
  for (PlayerClone* clone : w.controller->Clones())
    EXPECT_FALSE(clone->Attacker()->IsAttacking()) << "no weapon, no fire";

  w.controller->EnableAttackMod(PlayerAnimator::RIFLE_LOCOMOTION, w.PlayerWeapon(WeaponType::AssaultRifle));
  w.controller->StartAttack();
  // Taken from the content's stats, so the comparison below holds whatever the rifle's magazine
  // size is.
  const int full = content::StatsOf(WeaponType::AssaultRifle).startAmoCount;
  w.app.RunSeconds(0.5);
  for (PlayerClone* clone : w.controller->Clones()) {
    EXPECT_TRUE(clone->Attacker()->IsAttacking());
    EXPECT_LT(clone->Attacker()->CurrentWeaponAmoCount(), full) << "shots for show still use rounds";
  }
  w.controller->StopAttack();
  for (PlayerClone* clone : w.controller->Clones()) EXPECT_FALSE(clone->Attacker()->IsAttacking());

  w.controller->StartAttack();
  PlayerClone* dying = w.controller->Clones()[0];
  // Setting the limit to the age already reached makes the lifetime run out on the next frame,
  // without waiting for the normal one.
  dying->SetTimeToAutoDie(dying->CurrentLifeTime());
  w.app.RunFrames(1);
  ASSERT_TRUE(dying->IsDisabled());
  EXPECT_FALSE(dying->Attacker()->IsAttacking()) << "a dying clone stops firing";
  // Goes to the whole group again: the dying clone has to ignore it while the other keeps firing.
  w.controller->StartAttack();
  EXPECT_FALSE(dying->Attacker()->IsAttacking()) << "and does not start again";
  // The dying clone is still in the list at this point, so index 1 is still the other one.
  EXPECT_TRUE(w.controller->Clones()[1]->Attacker()->IsAttacking());
}

}  // namespace
}  // namespace clones_test
