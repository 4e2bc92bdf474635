/*
 * Runs a complete player from PlayerFixture through simulated frames and checks how its parts
 * agree after a death, a costume change, an attack, a jump or a pick-up. A test acts through the
 * player, its components or the input events, lets frames pass so that the components react, and
 * then reads the result from other components, scene objects or listeners. Timing is counted in
 * frames at 60 per second: the respawn begins 1 s after a death and control returns 0.2 s later.
 * Where a test loops over cases, the cases share one player, so each starts from what the one
 * before left behind.
 */
#include <gtest/gtest.h>

#include "content/object_names.h"
#include "content/player/costumes.h"
#include "content/weapons/weapon_pick_ups.h"
#include "content/zones/reward_zone_timer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "game/combat/damageable.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/player_aim.h"
#include "game/player/player_animator.h"
#include "game/player/player_attacker.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_input.h"
#include "game/player/player_jump.h"
#include "game/weapons/weapon.h"
#include "tests/game/player/player_fixture.h"

namespace {

TEST_F(PlayerFixture, StandsOnTheGroundWithInputActiveAndTheDefaultCostume) {
  EXPECT_NEAR(Body().Position().y, 0.0f, 0.05f);
  EXPECT_TRUE(Player().GetComponent<Kelvane::Player::PlayerInput>()->IsInputActive());
  auto* holder = Player().GetComponent<Kelvane::Player::PlayerCostumeHolder>();
  // Compares addresses, so the holder must refer to the very template that DefaultCostume returns;
  // an equal copy would fail.
  EXPECT_EQ(holder->CurrentCostumeReference(), &content::DefaultCostume());
  ASSERT_NE(holder->CurrentCostume(), nullptr);
  // The animator belongs to the worn costume, so code that keeps the pointer across a costume
  // change would hold the old costume's animator.
  EXPECT_EQ(Player().Animator(), holder->CurrentCostume()->Animator());
}

TEST_F(PlayerFixture, DeathStopsTheFrameStepUntilTheRespawnReturnsControl) {
  // Lift the player: while dead no gravity, ground check or movement runs.
  app.RunFrames(2);
  Kill();
  ASSERT_TRUE(Player().IsDead());
  EXPECT_FALSE(Player().GetComponent<Kelvane::Player::PlayerInput>()->IsInputActive());
  // Body and mover are both moved, here and in the later tests, so that the two agree on where the
  // player is. At height 2 with nothing beneath, a frame step that still ran would pull the player
  // down and change the vertical velocity read below.
  Body().SetPosition({3, 2, -10});
  Player().GetComponent<engine::CharacterMover>()->SetPosition({3, 2, -10});
  float velocity = Player().GetComponent<Kelvane::Player::PlayerJump>()->VerticalVelocity();
  app.RunFrames(30);  // 0.5 s: still dead, hanging where it was put
  EXPECT_NEAR(Body().Position().y, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Player().GetComponent<Kelvane::Player::PlayerJump>()->VerticalVelocity(), velocity);

  int respawns = 0;
  Player().OnRespawn.AddListener([&] { ++respawns; });
  // With the 30 frames above this makes 61 frames, just past the 60 that fill one second.
  app.RunFrames(31);  // the respawner answers 1 s after the death
  EXPECT_EQ(respawns, 1);
  EXPECT_NEAR(Body().Position().x, 0.0f, 1e-4f) << "back at the spawn point";
  EXPECT_TRUE(Player().IsDead()) << "control returns 0.2 s after the respawn begins";
  // 13 frames are about 0.217 s, the first whole number of frames that clears the 0.2 s delay by a
  // margin; the player counts as dead until then, although it already stands at the spawn point.
  app.RunFrames(13);
  EXPECT_FALSE(Player().IsDead());
  EXPECT_TRUE(Player().GetComponent<Kelvane::Player::PlayerInput>()->IsInputActive());
  EXPECT_FLOAT_EQ(Player().GetComponent<PlayerHealth>()->CurrentHealth(),
                  Player().GetComponent<PlayerHealth>()->StartHealth());
}

TEST_F(PlayerFixture, AimFindsHitBoxesUnderTheScreenCentreAndObstaclesHideThem) {
  struct Case {
    const char* name;
    bool target;
    bool wallInFront;
    // Read only when wallInFront is set; the 0 in the other rows has no effect.
    int wallLayer;
    bool expectTarget;
    // Left out of the first four rows, which then take false. When set, the target becomes the
    // child of an object with a rigid body, and the hit is put down to that body's object, which
    // carries no Damageable.
    bool underMovingBody = false;
  };
  const Case cases[] = {
      {"nothing under the centre", false, false, 0, false},
      {"a target", true, false, 0, true},
      {"a wall on a target layer hides it", true, true, content::Layers::ENVIRONMENT, false},
      {"a wall off the target layers does not", true, true, content::Layers::PLAYER_GROUP, true},
      {"a hit box under another object's body names that object, which is no hit box", true, false, 0, false, true},
  };
  auto* aim = Player().GetComponent<Kelvane::Player::PlayerAim>();
  auto* mark = app.ActiveScene().Find("AimMark")->GetComponent<engine::Image>();
  engine::Camera* camera = engine::Camera::FindMain(app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Place the things on the ray through the screen centre, between the camera and the player.
    // The aim's point: the screen halved in whole pixels.
    const int halfWidth = engine::Screen::Width() / 2, halfHeight = engine::Screen::Height() / 2;
    // Built anew for each case from the current camera, so the target 4 units and the wall 3 units
    // along it are in line with the aim whatever the camera's pose.
    engine::Ray ray =
        camera->ScreenPointToRay(engine::Vector2{static_cast<float>(halfWidth), static_cast<float>(halfHeight)});
    std::vector<engine::GameObject*> made;
    if (c.target) {
      engine::GameObject* parent = nullptr;
      if (c.underMovingBody) {
        parent = &app.ActiveScene().CreateObject("Fighter");
        // Kinematic, so gravity does not pull the parent and its target off the ray during the
        // frame that follows.
        parent->AddComponent<engine::RigidBody>().SetKinematic(true);
        made.push_back(parent);
      }
      engine::GameObject& t = app.ActiveScene().CreateObject("Target", parent ? &parent->GetTransform() : nullptr);
      t.GetTransform().SetPosition(ray.GetPoint(4));
      t.SetLayer(content::Layers::HIT_BOX);
      t.AddComponent<engine::BoxCollider>();
      t.AddComponent<Kelvane::Damageable>();
      // A target under a fighter is left out of the list because it goes with its parent; listing
      // both would destroy the child twice.
      if (!parent) made.push_back(&t);
    }
    if (c.wallInFront) {
      engine::GameObject& w = app.ActiveScene().CreateObject("Wall");
      w.GetTransform().SetPosition(ray.GetPoint(3));
      // Four units wide and high but thin, so the wall covers the centre ray and still leaves the
      // target behind it.
      w.GetTransform().SetLocalScale({4, 4, 0.2f});
      w.SetLayer(c.wallLayer);
      w.AddComponent<engine::BoxCollider>();
      made.push_back(&w);
    }
    // One frame lets the aim see the new colliders and recolour the mark before either is read.
    app.RunFrames(1);
    Kelvane::Damageable* found = aim->GetTargetInAim();
    EXPECT_EQ(found != nullptr, c.expectTarget);
    engine::Color expected = c.expectTarget ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
    EXPECT_EQ(mark->GetColor(), expected);
    for (auto* o : made) o->Destroy();
    // The destroyed objects need a frame to go; without it they could still block or answer the
    // next case's ray.
    app.RunFrames(1);
  }
}

TEST_F(PlayerFixture, TheCostumeAlreadyWornChangesNothingAndANewOneKeepsTheLocomotionType) {
  auto* holder = Player().GetComponent<Kelvane::Player::PlayerCostumeHolder>();
  // A handle turns false once its object is destroyed, which a plain pointer could not show. That
  // tells a costume left alone from one replaced by a fresh copy of the same template.
  engine::Handle<Kelvane::Player::Costume> worn(holder->CurrentCostume());
  int changes = 0;
  Player().OnCostumeChanged.AddListener([&](const Kelvane::Player::CostumeTemplate*, bool) { ++changes; });
  Player().TryChangeCostume(&content::DefaultCostume(), false);
  app.RunFrames(1);
  EXPECT_TRUE(worn) << "the worn costume was not replaced";
  EXPECT_EQ(changes, 0);

  // Set on the old costume's animator just before the swap. The check at the end asks the player
  // for its animator again, so it reads the new one and proves that the index was carried over.
  Player().Animator()->ChangeLocomotionType(0);
  Player().TryChangeCostume(content::FindCostume("Costume_Ninja"), false);
  app.RunFrames(1);
  EXPECT_FALSE(worn) << "the old costume is destroyed";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(holder->CurrentCostumeReference(), content::FindCostume("Costume_Ninja"));
  EXPECT_EQ(Player().Animator()->GetCurrentLocomotionTypeIndex(), 0);
}

// The attacker keeps the clone count + 1, and 2 for the player alone or with one clone.
TEST_F(PlayerFixture, AttackStartsOnlyWithAWeaponAndTheMultiplierFollowsTheClones) {
  auto* attacker = Player().GetComponent<Kelvane::Player::PlayerAttacker>();
  auto* clones = Player().GetComponent<Kelvane::Player::Clone::PlayerClonesController>();
  auto& input = *Player().GetComponent<Kelvane::Player::PlayerInput>();
  ASSERT_NE(clones, nullptr);
  input.OnAttackButtonDown.Raise();
  EXPECT_FALSE(attacker->IsAttacking()) << "no weapon and not unarmed: nothing happens";
  EXPECT_EQ(attacker->DamageMultiplier(), 1);

  attacker->TrySetNewWeapon(attacker->ModelOf(Kelvane::Weapons::WeaponType::Pistol), false);
  ASSERT_TRUE(attacker->IsHasWeapon());
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer, so the controller is handed in
    // as an argument.
    void (*grow)(Kelvane::Player::Clone::PlayerClonesController&);
    int clones;
    // The expected multiplier, the larger of 2 and clones + 1: no clones give 2, one clone gives
    // 2, three clones give 4.
    int kept;
  };
  const Case cases[] = {
      {"alone", [](Kelvane::Player::Clone::PlayerClonesController&) {}, 0, 2},
      {"one clone", [](Kelvane::Player::Clone::PlayerClonesController& c) { c.AddClones(1); }, 1, 2},
      {"three clones", [](Kelvane::Player::Clone::PlayerClonesController& c) { c.MultiplyClones(2); }, 3, 4},
  };
  // The order of the cases matters because the clones add up: none, then one added, then that one
  // multiplied up to three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.grow(*clones);  // each kind's first grant is free
    ASSERT_EQ(clones->ClonesCount(), c.clones);
    input.OnAttackButtonDown.Raise();
    EXPECT_TRUE(attacker->IsAttacking());
    EXPECT_EQ(attacker->DamageMultiplier(), c.kept);
    // The release ends the attack, so the next case's press has to start a new one and pick up the
    // new clone count.
    input.OnAttackButtonUp.Raise();
    EXPECT_FALSE(attacker->IsAttacking());
  }
}

// Giant mode and the giant costume are separate states. The mode and its threefold scale end when
// control returns, 0.2 s after the respawn begins, while the costume reference outlives both.
TEST_F(PlayerFixture, AGiantCostumeScalesThePlayerAndARespawnEndsGiantModeLater) {
  Player().TryChangeCostume(content::FindCostume("Costume_Giant"), true);
  EXPECT_TRUE(Player().IsGiant());
  EXPECT_FLOAT_EQ(Body().LocalScale().x, 3.0f);
  Kill();
  app.RunFrames(61);  // respawn begins: giant until 0.2 s later
  EXPECT_TRUE(Player().IsGiant());
  EXPECT_FLOAT_EQ(Body().LocalScale().x, 3.0f);
  app.RunFrames(13);
  EXPECT_FALSE(Player().IsGiant());
  EXPECT_FLOAT_EQ(Body().LocalScale().x, 1.0f);
  EXPECT_EQ(Player().GetComponent<Kelvane::Player::PlayerCostumeHolder>()->CurrentCostumeReference(),
            content::FindCostume("Costume_Giant"))
      << "the giant costume stays worn";
}

}  // namespace

namespace {

TEST_F(PlayerFixture, AJumpPressedInTheAirIsDroppedAndOneOnTheGroundWaitsForTheTimeout) {
  struct Case {
    const char* name;
    float startHeight;
    bool expectJump;
  };
  const Case cases[] = {{"pressed while falling", 1.5f, false}, {"pressed on the ground", 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.RunFrames(60);  // past any jump timeout
    Player().GetComponent<engine::CharacterMover>()->SetPosition({0, c.startHeight, -10});
    Body().SetPosition({0, c.startHeight, -10});
    // Two frames of falling take the player only a little below 1.5, so the press in the first
    // case still comes in the air.
    app.RunFrames(2);
    Player().GetComponent<Kelvane::Player::PlayerInput>()->OnJumpButtonClicked.Raise();
    // The highest point reached once the player has stood on the ground.
    float top = 0;
    bool landed = false;
    // Watches 1.5 s. In the falling case the start height of 1.5 would itself pass the 0.5 limit,
    // so heights count only after the landing; a press kept until then would show up as a jump. On
    // the ground, landed is true from the first pass and the whole jump is measured.
    for (int i = 0; i < 90; ++i) {
      landed |= Body().Position().y < 0.05f;
      app.RunFrames(1);
      if (landed) top = std::max(top, Body().Position().y);
    }
    EXPECT_EQ(top > 0.5f, c.expectJump) << "highest point after landing " << top;
  }
}

// A paid pick-up's stay ends with the player's death, so nothing is handed to the dead; and
// whatever the hands hold after the respawn, attack mode, its button and the aim mark agree.
TEST_F(PlayerFixture, AStayEndsAtDeathAndAfterTheRespawnAttackModeFollowsTheWeaponInHand) {
  using Kelvane::Weapons::WeaponType;
  content::AddRewardZoneTimer(Player().Object());
  const engine::Vector3 zone{4, 0, -10};
  content::BuildWeaponPickUp(app.ActiveScene(), {WeaponType::Pistol, false, false}, zone);
  auto* attacker = Player().GetComponent<Kelvane::Player::PlayerAttacker>();
  engine::GameObject* button = app.ActiveScene().Find(content::ObjectNames::ATTACK);
  auto* mark = app.ActiveScene().Find("AimMark")->GetComponent<engine::Image>();
  ASSERT_NE(button, nullptr);
  // Puts the player into the pick-up's zone at x = 4, away from the spawn point at x = 0, so the
  // respawn also takes it out of the zone.
  Body().SetPosition(zone);
  Player().GetComponent<engine::CharacterMover>()->SetPosition(zone);
  app.RunFrames(270);  // 4.5 s of the 5 s stay
  Kill();
  // Two more seconds reach 6.5 s, past both the 5 s at which the weapon would have been handed
  // over and the return of control at about 5.7 s.
  app.RunFrames(120);  // the stay would have ended at 5 s; the respawn comes at 5.5 s
  ASSERT_FALSE(Player().IsDead());
  EXPECT_FALSE(attacker->IsHasWeapon()) << "the stay ended with the death";
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_FALSE(mark->IsEnabled());

  Kill();
  attacker->TrySetNewWeapon(attacker->ModelOf(WeaponType::Pistol), false);  // handed over while dead
  // 1.5 s covers the respawn and the return of control. The weapon given to the dead player must
  // survive both, and the button and mark must come on without another weapon change.
  app.RunFrames(90);
  ASSERT_FALSE(Player().IsDead());
  EXPECT_TRUE(attacker->IsHasWeapon());
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_TRUE(mark->IsEnabled());
}

}  // namespace
