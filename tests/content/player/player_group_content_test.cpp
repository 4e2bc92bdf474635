/*
 * Builds a player group through a scene callback and checks how its parts refer to one another
 * once the scene has loaded. The player's components lead to the clone and drone controllers and
 * to their pools, and the group's own pointers must name the same objects. No frame is run, so the
 * expectations describe the state straight after loading.
 */
#include "tests/game/player/clone/clones_fixture.h"

#include "content/player/drone_template.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "game/drones/drone.h"
#include "game/drones/drones_pool.h"
#include "game/drones/drones_target_finder.h"
#include "game/drones/player_drones_controller.h"
#include "game/player/player_group_member_timer_view.h"
#include "game/weapons/weapon.h"

namespace clones_test {
namespace {

// What the player's controller and the gates look up on the player's own object, and what the
// pools hold, as the levels build them.
TEST(PlayerGroupContent, ThePlayerCarriesBothControllersWithFullPools) {
  engine::Application app;
  content::Layers::Install(app);
  content::PlayerGroup group;
  engine::GameObject* player = nullptr;
  // The builder runs inside LoadSceneNow and fills the captured player and group, so neither may
  // be read before that call.
  app.Scenes().Register(1, "Group", [&](engine::Scene& s) {
    content::BuildWalledFloor(s, 30, 3);
    player = &s.CreateObject("Player");
    player->AddComponent<engine::CharacterMover>();
    player->AddComponent<PlayerHealth>();
    group = content::AddPlayerGroup(*player, s);
  });
  app.LoadSceneNow(1);

  EXPECT_EQ(player->GetComponent<PlayerClonesController>(), group.clones);
  // A lookup by interface has to give the same object as a lookup by concrete class.
  EXPECT_EQ(player->GetComponent<Kelvane::Player::Clone::IPlayerClonesCreator>(), group.clones);
  EXPECT_EQ(player->GetComponent<Kelvane::Drones::IDroneSpawner>(), group.drones);
  EXPECT_NE(group.clones->DestinationHolder(), group.drones->DestinationHolder()) << "a ring each";
  EXPECT_FLOAT_EQ(group.drones->DestinationHolder()->GetSettings().defaultRadius, content::DRONE_RING_RADIUS);

  auto* clonePool = player->GetComponent<Kelvane::Player::Clone::PlayerClonePool>();
  // An ASSERT, because the call to front() further down needs a pool with something in it.
  ASSERT_EQ(clonePool->PoolSize(), content::CLONE_POOL_SIZE);
  for (PlayerClone* clone : clonePool->Clones()) {
    SCOPED_TRACE(clone->Object().Name());
    EXPECT_EQ(clone->Object().Layer(), content::Layers::PLAYER_GROUP);
    EXPECT_EQ(clone->CostumeHolder()->CurrentCostumeReference(), &content::DefaultCostume());
    EXPECT_NE(clone->Animator(), nullptr);
    EXPECT_NE(clone->GetAgent(), nullptr);
    EXPECT_NE(clone->GetComponent<Kelvane::Player::PlayerGroupMemberTimerView>()->TimerImage(), nullptr);
    EXPECT_EQ(clone->Attacker()->OwnWeapons().size(), 8u) << "a model of every kind";
    EXPECT_EQ(clone->Attacker()->WeaponFinder(), nullptr) << "clones are handed their weapons";
    EXPECT_FALSE(clone->GetComponent<Kelvane::CharacterInfo>()->IsMain());
  }
  EXPECT_EQ(clonePool->Clones().front()->GetComponent<Kelvane::CharacterInfo>()->CharacterName(), "Clone 1");

  auto* dronePool = player->GetComponent<Kelvane::Drones::DronesPool>();
  ASSERT_EQ(dronePool->PoolSize(), content::DRONE_POOL_SIZE);
  for (Kelvane::Drones::Drone* drone : dronePool->Drones()) {
    // Stops the test on a drone with no projectile point, since the next check dereferences it.
    ASSERT_NE(drone->ProjectilePoint(), nullptr);
    EXPECT_NEAR(drone->ProjectilePoint()->LocalPosition().y, content::DRONE_FLIGHT_HEIGHT, 1e-5f);
    EXPECT_NE(drone->Body(), nullptr);
    EXPECT_NE(drone->DeadEffect(), nullptr);
  }
  // Goes from the drone to its parent and expects nothing above that, so the player's movement is
  // not passed down to the drones. The target finder, checked last, must stay below the player
  // instead.
  EXPECT_EQ(dronePool->Drones().front()->GetTransform().Parent()->Parent(), nullptr)
      << "the drones' parent leaves the player when their controller is created";

  Kelvane::Drones::DronesTargetFinder* finder = group.targetFinder;
  EXPECT_EQ(group.drones->TargetFinder(), finder);
  EXPECT_EQ(finder->Object().Layer(), content::Layers::TRIGGER);
  auto* volume = finder->GetComponent<engine::SphereCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->IsTrigger());
  EXPECT_FLOAT_EQ(volume->Radius(), content::DRONE_DETECTION_RADIUS);
  EXPECT_TRUE(finder->GetTransform().IsChildOf(player->GetTransform())) << "the volume moves with the player";
}

}  // namespace
}  // namespace clones_test
