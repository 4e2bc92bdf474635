/*
 * Drives a started clones controller in a CloneWorld frame by frame and checks how clones follow
 * the player and how they leave the group. Movement tests steer the player with Walk and Halt,
 * then compare clone positions with the controller's ring places. Life tests let a clone's
 * auto-die timer run out and watch two counts: the listed clones and the free ones in the pool. A
 * dying clone is disabled but stays listed until its removal a second later, so the order of
 * death, check and removal matters throughout.
 */
#include "clones_fixture.h"

#include "game/player/group_member_destination_holder.h"

namespace clones_test {
namespace {

// Clones run to their ring places at the player's speed while it moves, and halt where they stand
// on the first frame it stands still, instead of finishing their way.
TEST(PlayerClonesController, ClonesHaltWhereTheyStandWhenThePlayerHalts) {
  CloneWorld w;
  w.controller->AddClones(3);
  w.Walk({0.1f, 0, 0}, 10);  // 6 units per second
  for (PlayerClone* clone : w.controller->Clones()) {
    EXPECT_NEAR(clone->GetMoveSpeed(), 6.0f, 0.05f) << "the player's speed";
    EXPECT_FLOAT_EQ(clone->GetLocomotionValue(), 1.0f) << "the player's locomotion";
  }
  // Bound by reference and read again after the player walks on, while atHalt keeps copies of
  // where the clones stood.
  const std::vector<Vector3>& places = w.controller->DestinationHolder()->GetMembersDestinations();
  std::vector<Vector3> atHalt;
  for (PlayerClone* clone : w.controller->Clones()) atHalt.push_back(CloneWorld::Where(*clone));
  for (size_t i = 0; i < atHalt.size(); ++i)
    ASSERT_GT(CloneWorld::FlatDistance(atHalt[i], places[i]), 1.0f) << "still on their way at the halt";

  w.Halt();
  w.app.RunFrames(1);
  for (PlayerClone* clone : w.controller->Clones()) {
    EXPECT_FLOAT_EQ(clone->GetMoveSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(clone->GetLocomotionValue(), 0.0f);
  }
  // Two seconds at 6 units per second would cover 12 units, ample to finish the way if the clones
  // were still running.
  w.app.RunSeconds(2);
  for (size_t i = 0; i < atHalt.size(); ++i) {
    SCOPED_TRACE(i);
    PlayerClone& clone = *w.controller->Clones()[i];
    EXPECT_LT(CloneWorld::FlatDistance(CloneWorld::Where(clone), atHalt[i]), 0.3f) << "halted where it stood";
    // Follows from the two bounds above: more than 1.0 from the place at the halt, less 0.3 of
    // allowed drift, leaves 0.7.
    EXPECT_GT(CloneWorld::FlatDistance(CloneWorld::Where(clone), places[i]), 0.7f) << "short of its place";
  }

  // Walking on, they run again, to the ring around the new position.
  w.Walk({0, 0, 0.1f}, 1);
  const Vector3 centre = w.PlayerPosition();
  for (size_t i = 0; i < atHalt.size(); ++i) {
    SCOPED_TRACE(i);
    PlayerClone& clone = *w.controller->Clones()[i];
    EXPECT_NEAR(clone.GetMoveSpeed(), 6.0f, 0.05f);
    EXPECT_LT(CloneWorld::FlatDistance(clone.GetAgent()->Destination(), places[i]), 0.05f);
    // The tolerance just exceeds one 0.1 step, so a ring laid around the position before this
    // frame's step also passes.
    EXPECT_NEAR(CloneWorld::FlatDistance(places[i], centre), content::GROUP_DEFAULT_RADIUS, 0.11f);
  }
}

// The halt is tested on the first clone only: while it is dying, the others walk on to their places.
TEST(PlayerClonesController, WhileTheFirstCloneIsDyingTheOthersKeepWalkingToTheirPlaces) {
  CloneWorld w;
  w.controller->AddClones(3);
  PlayerClone* first = w.controller->Clones()[0];
  first->SetTimeToAutoDie(0.1f);
  // Ten frames last about 0.17 s, so the 0.1 s timer set above runs out during the walk.
  w.Walk({0.1f, 0, 0}, 10);
  ASSERT_TRUE(first->IsDisabled()) << "dying";
  ASSERT_EQ(w.controller->ClonesCount(), 3) << "and still listed";
  w.Halt();
  w.app.RunFrames(1);
  for (size_t i = 1; i < 3; ++i) EXPECT_GT(w.controller->Clones()[i]->GetMoveSpeed(), 5.0f);
  const std::vector<Vector3>& places = w.controller->DestinationHolder()->GetMembersDestinations();
  // The dying clone leaves the list 1 s after its death, at about 1.1 s; check before that.
  w.app.RunFrames(45);
  // 10 + 1 + 45 = 56 frames have passed since the timer was set, about 0.93 s, so the dying clone
  // must still be listed.
  ASSERT_EQ(w.controller->ClonesCount(), 3);
  for (size_t i = 1; i < 3; ++i)
    EXPECT_LT(CloneWorld::FlatDistance(CloneWorld::Where(*w.controller->Clones()[i]), places[i]), 0.6f)
        << "clone " << i << " reached its place";
}

TEST(PlayerClonesController, AClonesLifeEndsWithItsDeathAndItLeavesForThePoolOneSecondLater) {
  WorldOptions options;
  options.clones = 3;
  options.lifeTime = 2;
  CloneWorld w(options);
  // Two of the pool's three clones are taken, which leaves the one free clone expected below.
  w.controller->AddClones(2);
  PlayerClone* clone = w.controller->Clones()[0];
  while (!clone->IsDisabled()) w.app.RunFrames(1);
  const double died = w.app.GetTime().LevelTime();
  EXPECT_EQ(w.controller->ClonesCount(), 2) << "a dying clone still counts";
  EXPECT_EQ(w.Free(), 1);
  EXPECT_TRUE(clone->Object().ActiveInHierarchy()) << "playing its death";
  while (w.controller->ClonesCount() == 2) w.app.RunFrames(1);
  // Time is sampled once a frame, so the measured second may be off by up to a frame and a half.
  EXPECT_NEAR(w.app.GetTime().LevelTime() - died, 1.0, 1.5 / 60);
  EXPECT_EQ(w.controller->ClonesCount(), 0) << "both had the same life";
  EXPECT_EQ(w.Free(), 3) << "back in the pool";
  EXPECT_FALSE(clone->Object().ActiveSelf());

  // Handed out again, a returned clone lives a full life anew.
  w.controller->AddClones(3);
  EXPECT_EQ(w.controller->ClonesCount(), 0) << "a later add waits for its reward";
  w.RunThroughAdvertisement();
  ASSERT_EQ(w.controller->ClonesCount(), 3);
  for (PlayerClone* c : w.controller->Clones()) EXPECT_FALSE(c->IsDisabled());
}

TEST(PlayerClonesController, KillingAllTakesTheLivingBackAndLeavesTheDyingToTheirOwnRemoval) {
  struct Case {
    const char* name;
    bool withAnimation;
  };
  for (const Case& c : {Case{"with their death animation", true}, Case{"at once", false}}) {
    SCOPED_TRACE(c.name);
    WorldOptions options;
    options.clones = 4;
    CloneWorld w(options);
    w.controller->AddClones(3);
    PlayerClone* dying = w.controller->Clones()[0];
    dying->SetTimeToAutoDie(0.05f);
    w.app.RunFrames(5);
    ASSERT_TRUE(dying->IsDisabled());
    // Copied before KillAll shrinks the list; the first entry is skipped because it is the dying
    // clone.
    const std::vector<PlayerClone*> living(w.controller->Clones().begin() + 1, w.controller->Clones().end());

    w.controller->KillAll(c.withAnimation);
    EXPECT_EQ(w.controller->ClonesCount(), 1) << "the dying one stays until its own removal";
    // One clone was never handed out and two living ones return: 1 + 2 = 3 of 4.
    EXPECT_EQ(w.Free(), 3) << "the living ones are back in the pool at once";
    for (PlayerClone* clone : living) {
      EXPECT_TRUE(clone->IsDisabled());
      EXPECT_EQ(clone->Object().ActiveSelf(), c.withAnimation) << "shown only while its death plays";
    }
    // Longer than the one-second removal delay, so the dying clone has left and the death
    // animations have ended.
    w.app.RunSeconds(1.1);
    EXPECT_EQ(w.controller->ClonesCount(), 0);
    EXPECT_EQ(w.Free(), 4);
    for (PlayerClone* clone : living) EXPECT_FALSE(clone->Object().ActiveSelf());
  }
}

}  // namespace
}  // namespace clones_test
