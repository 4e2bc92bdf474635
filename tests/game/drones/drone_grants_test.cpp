/*
 * Follows the player's drones from the pool into flight and back, and at the end checks how they
 * fly to their ring. The first grant that finds a drone is free; a later one sets a drone aside
 * and lists it only once an advertisement has paid its reward. The tests therefore compare the
 * pool's free count, the controller's list and the count of spawn events, which change at
 * different moments. DroneWorld has already run a frame and cleared its timeline, so the shows a
 * test reads are its own.
 */
#include "drones_fixture.h"

#include "game/player/group_member_destination_holder.h"

namespace drones_test {
namespace {

using Strings = std::vector<std::string>;

TEST(PlayerDronesController, TheFirstDroneIsFreeAndEachLaterOneWaitsForItsReward) {
  DroneWorld w;
  ASSERT_EQ(w.Pool().PoolSize(), 4);
  EXPECT_EQ(w.controller->GetProjectilesPool(), w.bolts) << "the scene's bolt pool, built after the player";

  w.controller->TrySpawnDrone();
  ASSERT_EQ(w.controller->DronesCount(), 1) << "at once";
  // The event marks a grant that goes through the advertisement, not a drone appearing: the free
  // drone raises none, while the paid one below raises it with no new drone listed yet.
  EXPECT_EQ(w.spawnedEvents, 0);
  Drone* first = w.controller->Drones().front();
  EXPECT_TRUE(first->Body()->IsEnabled());
  EXPECT_LT(Vector3::Distance(first->GetTransform().Position(), DroneWorld::START), 1e-3f) << "it starts at the player";
  // Gives an advertisement time to appear, so that the empty list below means none was asked for.
  w.app.RunSeconds(3);
  EXPECT_EQ(w.Shows(), Strings{});

  w.controller->TrySpawnDrone();
  EXPECT_EQ(w.spawnedEvents, 1) << "raised before the advertisement is asked for";
  EXPECT_TRUE(w.controller->IsDroneReserved());
  // Of four drones one is flying and one is set aside, which leaves two free although the
  // controller still lists only one.
  EXPECT_EQ(w.Free(), 2) << "taken out of the pool when the advertisement is asked for";
  EXPECT_EQ(w.controller->DronesCount(), 1) << "not before the reward";
  w.RunThroughAdvertisement();
  EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd drone"});
  EXPECT_EQ(w.controller->DronesCount(), 2);
  EXPECT_FALSE(w.controller->IsDroneReserved());
}

TEST(PlayerDronesController, AGrantWithAnEmptyPoolShowsNothing) {
  WorldOptions options;
  options.drones = 0;
  DroneWorld w(options);
  w.controller->TrySpawnDrone();
  EXPECT_EQ(w.spawnedEvents, 0) << "a first grant with an empty pool does nothing at all";

  options.drones = 1;
  DroneWorld one(options);
  one.controller->TrySpawnDrone();
  ASSERT_EQ(one.controller->DronesCount(), 1);
  one.controller->TrySpawnDrone();
  EXPECT_EQ(one.spawnedEvents, 1) << "a later one still cools the drone gates";
  EXPECT_FALSE(one.controller->IsDroneReserved());
  one.app.RunSeconds(3);
  EXPECT_EQ(one.Shows(), Strings{}) << "and shows no advertisement";
}

TEST(PlayerDronesController, TheFreeDroneWaitsForAFreePlace) {
  WorldOptions options;
  options.drones = 1;
  DroneWorld w(options);
  w.controller->TrySpawnDrone();
  // Puts the only drone back at once, so the next grant starts with a full pool and none flying.
  // It still takes the paid way: the free grant is remembered as spent, not worked out from the
  // number of drones.
  w.controller->KillAll(false);
  w.controller->TrySpawnDrone();
  EXPECT_EQ(w.spawnedEvents, 1) << "the free drone was spent on the first grant";

  DroneWorld kept(options);
  kept.Pool().GetClones();  // nothing free when the first gate is used
  kept.controller->TrySpawnDrone();
  EXPECT_EQ(kept.spawnedEvents, 0);
  // One drone is returned. Had the failed grant above used up the free one, the next call would
  // raise the event and wait for a reward, with no drone listed.
  kept.Pool().SetDrone(kept.Pool().Drones().front());
  kept.controller->TrySpawnDrone();
  EXPECT_EQ(kept.controller->DronesCount(), 1) << "the first grant that finds a drone is the free one";
  kept.app.RunSeconds(3);
  EXPECT_EQ(kept.Shows(), Strings{});
}

// The ad front runs only the last request's reward: once the controller asks again, a drone held
// for an earlier reward that never came is back in the pool, and the new grant can use it.
TEST(PlayerDronesController, ADroneReservedForARewardThatNeverCameGoesBackToThePool) {
  struct Case {
    const char* name;
    double rewardedFill;
    double interstitialFill;
    AdViewer viewer;
  };
  // Interstitials get the same fill as rewarded advertisements, so in the first case neither kind
  // can be shown.
  const Case cases[] = {{"no advertisement to show", 0, 0, AdViewer::Watch},
                        {"the viewer closes the advertisement early", 1, 1, AdViewer::CloseEarly}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldOptions options;
    options.drones = 2;
    options.rewardedFill = c.rewardedFill;
    options.interstitialFill = c.interstitialFill;
    options.viewer = c.viewer;
    DroneWorld w(options);
    int returned = 0;
    w.controller->OnReservedDroneReturned.AddListener([&] { ++returned; });
    w.controller->TrySpawnDrone();
    w.controller->TrySpawnDrone();
    // One drone flies and the other is held for the reward, so the next request can find a drone
    // only if the held one goes back first.
    ASSERT_EQ(w.Free(), 0);
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.controller->DronesCount(), 1) << "the reward never came";

    // Helps only the second case; in the first the fill stays at 0 and no advertisement loads.
    w.services.ads->Settings().viewer = AdViewer::Watch;
    w.app.RunSeconds(1);  // the next rewarded advertisement loads
    w.timeline.clear();
    w.controller->TrySpawnDrone();
    EXPECT_EQ(returned, 1);
    // One event for each of the two paid requests; the free grant raised none.
    EXPECT_EQ(w.spawnedEvents, 2) << "a request again, not an empty pool";
    EXPECT_TRUE(w.controller->IsDroneReserved());
    // With no fill the second reward cannot come either, so this case ends with the drone reserved
    // again.
    if (c.rewardedFill == 0) continue;
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd drone"});
    EXPECT_EQ(w.controller->DronesCount(), 2) << "this time the reward came";
  }
}

TEST(PlayerDronesController, KillingAllTakesTheLivingBackAndLeavesTheDyingToTheirOwnRemoval) {
  for (bool withEffect : {true, false}) {
    SCOPED_TRACE(withEffect ? "with their burst" : "at once");
    DroneWorld w;
    Drone& dying = w.Grant(false);
    Drone& living = w.Grant(true);
    // Sets the time of death to the age already reached, so the drone dies in the next frame.
    dying.SetTimeToAutoDie(dying.CurrentLifeTime());
    w.app.RunFrames(1);
    ASSERT_TRUE(dying.IsDisabled());
    EXPECT_FALSE(dying.Body()->IsEnabled()) << "a dead drone's body is hidden";
    EXPECT_TRUE(dying.DeadEffect()->IsPlaying());

    w.controller->KillAll(withEffect);
    EXPECT_EQ(w.controller->DronesCount(), 1) << "the dying one stays until its own removal";
    EXPECT_EQ(w.Free(), 3);
    EXPECT_TRUE(living.IsDisabled());
    // Already counted as free, the drone keeps its object active while its burst plays; without
    // the effect it is switched off at once.
    EXPECT_EQ(living.Object().ActiveSelf(), withEffect);
    EXPECT_EQ(living.DeadEffect()->IsPlaying(), withEffect);
    // Just over the second that a dying drone stays listed, so both drones are back in the pool
    // and all four are free.
    w.app.RunSeconds(1.1);
    EXPECT_EQ(w.controller->DronesCount(), 0);
    EXPECT_EQ(w.Free(), 4);
    EXPECT_FALSE(living.Object().ActiveSelf());

    // Handed out again, a drone shows its body.
    Drone& again = w.Grant(true);
    EXPECT_TRUE(again.Body()->IsEnabled());
  }
}

}  // namespace
}  // namespace drones_test

namespace drones_test {
namespace {

// Unlike clones, drones do not halt with the player: they finish their way to their places at
// their last speed, and get new ones only when the player moves again.
TEST(PlayerDronesController, DronesFlyToTheRingWhileThePlayerMovesAndFinishTheirWayWhenItStands) {
  DroneWorld w;
  w.Grant(false);
  w.Grant(true);
  for (int i = 0; i < 10; ++i) {
    // A step of 0.1 in each frame at 60 fps makes 6 units a second, the speed the drones are
    // expected to take over.
    w.mover->Move({0.1f, 0, 0});
    w.app.RunFrames(1);
  }
  // Taken at the player's last step. Nothing calls Move after this, so these stay the places the
  // drones fly to, drone i to place i.
  const std::vector<Vector3> places = w.controller->DestinationHolder()->GetMembersDestinations();
  for (Drone* drone : w.controller->Drones()) EXPECT_NEAR(drone->GetMoveSpeed(), 6.0f, 0.05f) << "the player's speed";
  w.app.RunSeconds(1.5);
  for (size_t i = 0; i < 2; ++i) {
    Drone& drone = *w.controller->Drones()[i];
    EXPECT_NEAR(drone.GetMoveSpeed(), 6.0f, 0.05f) << "a standing player changes nothing";
    const Vector3 at = drone.GetTransform().Position();
    // Height is left out, so only the distance over the ground counts toward arrival.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {places[i].x, 0, places[i].z}), 0.6f) << "drone " << i << " arrived";
    EXPECT_NEAR(Vector3::Distance(places[i], w.mover->GetTransform().Position()), content::DRONE_RING_RADIUS, 0.01f);
  }
}

}  // namespace
}  // namespace drones_test
