/*
 * Checks the weapon models, pick-ups and bomb that the content code makes, both as built and in
 * use. Models and pick-ups are instantiated in a WeaponsWorld and their settings read back, while
 * the fight test lets an attacker in an AttackerWorld shoot a target and then empty its magazine.
 * The last test places a whole level's set and checks it as a group.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/weapons/bomb_pick_up.h"
#include "content/weapons/weapon_models.h"
#include "content/weapons/weapon_pick_ups.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "game/weapons/bomb.h"
#include "game/weapons/bomb_view.h"
#include "game/weapons/firearm.h"
#include "game/weapons/flamethrower.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapons_holder.h"
#include "tests/game/player/attacker_world.h"
#include "tests/game/weapons/weapons_world.h"

namespace weapons_test {
namespace {

using Kelvane::Weapons::Weapon;
using Kelvane::Weapons::WeaponType;

// The models are created in this order, and the first test pairs models[i] with ALL_TYPES[i].
constexpr WeaponType ALL_TYPES[] = {WeaponType::Pistol, WeaponType::AssaultRifle, WeaponType::Flamethrower,
                                    WeaponType::Smg1,   WeaponType::Smg2,         WeaponType::Smg3,
                                    WeaponType::Smg4,   WeaponType::Smg5};

// Gives false for a weapon without a child named "Body". A body that exists must carry a Renderer,
// because the result of GetComponent is dereferenced unchecked.
bool BodyShown(const Weapon& weapon) {
  const engine::Transform* body = weapon.GetTransform().Find("Body");
  return body && body->Object().GetComponent<engine::Renderer>()->IsEnabled();
}

TEST(WeaponContent, EveryKindHasAHiddenModelWithItsSettings) {
  std::vector<Weapon*> models;
  WeaponsWorld world([&](engine::Scene& scene) {
    for (WeaponType type : ALL_TYPES)
      models.push_back(scene.Instantiate(content::WeaponModelTemplate(type)).GetComponent<Weapon>());
  });
  // A set drops duplicates, so its size equals the number of models only if no two kinds share a
  // template name.
  std::set<std::string> names;
  for (size_t i = 0; i < models.size(); ++i) {
    const WeaponType type = ALL_TYPES[i];
    SCOPED_TRACE(Kelvane::Weapons::WeaponTypeName(type));
    Weapon* model = models[i];
    ASSERT_NE(model, nullptr);
    names.insert(content::WeaponModelTemplate(type).Name());
    EXPECT_EQ(model->Type(), type);
    EXPECT_FALSE(model->IsReward());
    EXPECT_FALSE(BodyShown(*model)) << "hidden until its attacker shows it";
    EXPECT_EQ(model->Trigger(), nullptr) << "a worn model is no pick-up";
    // Compares two truth values, so it fails both for a flamethrower of the wrong class and for
    // another kind that uses the flamethrower class.
    EXPECT_EQ(type == WeaponType::Flamethrower, dynamic_cast<Kelvane::Weapons::Flamethrower*>(model) != nullptr);
    EXPECT_NE(model->ShootingEffectPosition(), model->GetTransform().Position()) << "a muzzle ahead of the model";
    model->Show();
    EXPECT_TRUE(BodyShown(*model));
    EXPECT_EQ(model->CurrentAmoCount(), model->StartAmoCount()) << "shown with a full magazine";
    model->Hide();
    EXPECT_FALSE(BodyShown(*model));
  }
  EXPECT_EQ(names.size(), models.size()) << "one template per kind";
}

// What a kind's settings mean in a fight: the hits the player alone (twice the weapon's damage)
// needs to kill a fighter at full health, fired at the weapon's pace, with rounds to spare.
TEST(WeaponContent, EachKindKillsAFighterInItsNumberOfHitsWithinOneMagazine) {
  struct Case {
    WeaponType type;
    int hitsToKill;
  };
  const Case cases[] = {
      {WeaponType::Pistol, 5}, {WeaponType::AssaultRifle, 10}, {WeaponType::Flamethrower, 17}, {WeaponType::Smg1, 13},
      {WeaponType::Smg2, 13},  {WeaponType::Smg3, 17},         {WeaponType::Smg4, 17},         {WeaponType::Smg5, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Kelvane::Weapons::WeaponTypeName(c.type));
    attacker_test::AttackerWorld w;
    // Each case has a world of its own, so ammunition, health and shot times start afresh.
    w.attacker->TrySetNewWeapon(w.pickUps[c.type], false);
    // This is the model on the attacker, not the pick-up, so its settings can still be read after
    // the weapon has been thrown away.
    const Weapon& weapon = *w.attacker->ModelOf(c.type);
    std::vector<double> shots;
    // Added before StartAttack so that the first shot is recorded too.
    w.attacker->ModelOf(c.type)->OnShoot.AddListener([&] { shots.push_back(w.world.Now()); });
    w.attacker->SetDamageMultiplier(1);
    w.attacker->SetTarget(w.target.hitBox);
    w.attacker->StartAttack();
    // The limit of 30 seconds' worth of frames ends the test if the target does not die.
    ASSERT_TRUE(w.world.RunUntil([&] { return w.target.health->CurrentHealth() <= 0; }, 30 * WeaponsWorld::FPS));
    EXPECT_EQ(static_cast<int>(shots.size()), c.hitsToKill);
    EXPECT_GT(w.attacker->CurrentWeaponAmoCount(), 0) << "rounds to spare after the kill";
    for (size_t i = 1; i < shots.size(); ++i) {
      // A shot can only happen on a frame, so the gap is the delay carried on to the next frame:
      // longer than the delay, but by one frame at most. The 1e-6 absorbs rounding in the summed
      // times.
      EXPECT_GT(shots[i] - shots[i - 1], weapon.ShootingDelay()) << "shot " << i;
      EXPECT_LE(shots[i] - shots[i - 1], weapon.ShootingDelay() + WeaponsWorld::FRAME + 1e-6) << "shot " << i;
    }

    // Firing on at nothing: the whole magazine goes, then the empty weapon is thrown away.
    w.attacker->SetTarget(nullptr);
    ASSERT_TRUE(w.world.RunUntil([&] { return !w.attacker->IsHasWeapon(); }, 30 * WeaponsWorld::FPS));
    // The list still holds the shots of the kill, so the total is the whole magazine. For the
    // pistol that is the 5 hits plus the rounds fired at nothing.
    EXPECT_EQ(static_cast<int>(shots.size()), weapon.StartAmoCount());
  }
}

TEST(WeaponContent, PickUpTemplatesAreTriggerVolumesOfTheirKind) {
  struct Case {
    const char* name;
    content::WeaponPickUpKind kind;
    const char* templateName;
  };
  // The template name is "PickUp_" and the kind, then "_Free" if it is free and "_Reward" if it is
  // a reward, in that order. A paid pick-up has no suffix for its price.
  const Case cases[] = {
      {"free pistol", {WeaponType::Pistol, true, false}, "PickUp_Pistol_Free"},
      {"paid flamethrower", {WeaponType::Flamethrower, false, false}, "PickUp_Flamethrower"},
      {"free reward assault rifle", {WeaponType::AssaultRifle, true, true}, "PickUp_AssaultRifle_Free_Reward"},
      {"paid reward submachine gun", {WeaponType::Smg5, false, true}, "PickUp_Smg5_Reward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Weapon* pickUp = nullptr;
    WeaponsWorld world([&](engine::Scene& scene) { pickUp = &content::BuildWeaponPickUp(scene, c.kind, {3, 0, 4}); });
    EXPECT_EQ(content::WeaponPickUpTemplate(c.kind).Name(), c.templateName);
    // Compares addresses, so asking twice for the same kind must give the same template object and
    // not an equal copy.
    EXPECT_EQ(&content::WeaponPickUpTemplate(c.kind), &content::WeaponPickUpTemplate(c.kind)) << "made once";
    EXPECT_EQ(pickUp->Type(), c.kind.type);
    EXPECT_EQ(pickUp->IsFreeReward(), c.kind.isFree);
    EXPECT_EQ(pickUp->IsReward(), c.kind.isReward);
    // A weapon pick-up answers with itself, whereas the bomb in the next test answers with null.
    EXPECT_EQ(pickUp->GetWeapon(), pickUp);
    EXPECT_EQ(pickUp->Object().Layer(), content::Layers::TRIGGER);
    ASSERT_NE(pickUp->Trigger(), nullptr);
    EXPECT_TRUE(pickUp->Trigger()->IsTrigger());
    EXPECT_EQ(&pickUp->Trigger()->Object(), &pickUp->Object()) << "finders look for the pick-up on the volume's object";
    EXPECT_TRUE(BodyShown(*pickUp));
    ASSERT_NE(pickUp->ViewMask(), nullptr);
    EXPECT_FLOAT_EQ(pickUp->ViewMask()->GetPadding().top, pickUp->MaxMaskValue()) << "at rest";
    // If the two limits were equal, the check at rest could not tell one end of the mask's range
    // from the other.
    EXPECT_NE(pickUp->MinMaskValue(), pickUp->MaxMaskValue());
    EXPECT_FLOAT_EQ(pickUp->RespawnDelay(), 15);
  }
}

TEST(WeaponContent, ALevelGetsEveryKindFreeAndPaidPickUpsARewardWeaponAndThePaidBomb) {
  content::WeaponPickUps placed;
  WeaponsWorld world([&](engine::Scene& scene) {
    // The pick-ups are laid out round the origin at a distance of 12, which the loop below
    // measures for each weapon.
    placed = content::BuildWeaponPickUps(scene, {{0, 0, 0}, 12, nullptr, nullptr});
  });
  std::set<WeaponType> kinds;
  int free = 0, paid = 0, reward = 0;
  for (Weapon* w : placed.weapons) {
    kinds.insert(w->Type());
    (w->IsFreeReward() ? free : paid) += 1;
    reward += w->IsReward() ? 1 : 0;
    EXPECT_NEAR((w->GetTransform().Position() - engine::Vector3{0, 0, 0}).Magnitude(), 12, 1e-3);
  }
  // Counts distinct kinds, so a kind placed both free and paid counts once and a missing kind
  // cannot be hidden by a duplicate.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(Kelvane::Weapons::WEAPON_TYPE_COUNT));
  EXPECT_GT(free, 0);
  EXPECT_GT(paid, 0);
  EXPECT_GT(reward, 0);
  ASSERT_NE(placed.holder, nullptr);
  for (Weapon* w : placed.holder->WeaponsList()) EXPECT_TRUE(w->IsFreeReward()) << "bots go only for free pick-ups";
  // Together with the loop above, this shows that the holder lists as many weapons as there are
  // free ones and no paid one among them.
  EXPECT_EQ(placed.holder->WeaponsList().size(), static_cast<size_t>(free));
  ASSERT_NE(placed.bomb, nullptr);
  EXPECT_EQ(placed.bomb->Object().Name(), content::BOMB_NAME);
  EXPECT_FALSE(placed.bomb->IsFreeReward());
  EXPECT_EQ(placed.bomb->GetWeapon(), nullptr);
  EXPECT_EQ(placed.bomb->Object().Layer(), content::Layers::TRIGGER);
  EXPECT_TRUE(placed.bomb->Trigger()->IsTrigger());
  ASSERT_NE(placed.bomb->View(), nullptr);
  // The image exists from the start and is hidden by an alpha of zero.
  EXPECT_FLOAT_EQ(placed.bomb->View()->GetImage()->GetColor().a, 0.0f) << "no flash before it goes off";
}

}  // namespace
}  // namespace weapons_test
