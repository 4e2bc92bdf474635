/*
 * Checks the life of group members from the pool through running, dying and removal back to the
 * pool. The world's constructor has already initialized the controller and run a frame. Grant
 * moves members from the pool to the list, and their index in that list chooses their place on the
 * ring. Places are handed out only on frames in which the player moved, so tests walk the player
 * to make members run. Death comes in two steps: a member is disabled at once, but leaves the list
 * or the scene up to a second later.
 */
#include <gtest/gtest.h>

#include "group_fixture.h"

namespace group_test {
namespace {

TEST(PlayerGroupMember, StartingPoolsTheMembersAndDetachesTheirParent) {
  GroupWorld w(3);
  engine::Transform* parent = w.controller->GroupMembersParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->Parent(), nullptr) << "members move in the world, not with the player";
  EXPECT_NEAR(Vector3::Distance(parent->Position(), GroupWorld::START), 0, 1e-5f) << "its world pose is kept";
  ASSERT_EQ(w.Places().size(), 3u) << "one place per pooled member";
  for (TestMember* m : w.controller->clones) {
    EXPECT_FALSE(m->Object().ActiveSelf());
    EXPECT_TRUE(m->IsDisabled());
  }
  // The parent must not follow this step; if still attached, it would carry the members along on
  // top of their own running.
  w.controller->GetTransform().Translate({3, 0, 0});
  w.app.RunFrames(1);
  EXPECT_EQ(parent->Position(), GroupWorld::START);
}

TEST(PlayerGroupMember, AMemberHandedOutStartsAtThePlayerWithAFullTimerAndRunsToItsPlace) {
  GroupWorld w(4);
  std::vector<TestMember*> granted = w.controller->Grant(4);
  ASSERT_EQ(granted.size(), 4u);
  for (TestMember* m : granted) {
    EXPECT_TRUE(m->Object().ActiveInHierarchy());
    EXPECT_FALSE(m->IsDisabled());
    EXPECT_NEAR(w.FlatDistance(w.Where(*m), GroupWorld::START), 0, 1e-4f) << "every member starts at the player";
    EXPECT_TRUE(w.TimerImage(*m)->IsEnabled());
    EXPECT_FLOAT_EQ(w.TimerImage(*m)->FillAmount(), 1.0f);
    EXPECT_TRUE(m->GetAgent()->IsEnabled());
    EXPECT_FALSE(m->GetAgent()->IsStopped());
  }
  w.app.RunFrames(5);
  EXPECT_EQ(w.controller->moves, 0) << "a player standing still hands out nothing";

  // The player walks 2 units toward +x; the ring follows it.
  w.Walk({0.1f, 0, 0}, 20);
  // Twenty steps of 0.1 move the centre by 2. The places expected below are those of four members
  // at the ring's default radius of 3.
  const Vector3 centre = GroupWorld::START + Vector3{2, 0, 0};
  EXPECT_EQ(w.controller->moves, 20);
  // The player stands still now, so no new places are sent and the members finish the run to the
  // last ones.
  w.app.RunSeconds(3);
  const Vector3 expected[] = {{0, 0, 3}, {3, 0, 0}, {0, 0, -3}, {-3, 0, 0}};
  for (size_t i = 0; i < granted.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(granted[i]->GetMoveSpeed(), TestGroupController::SPEED);
    EXPECT_LT(w.FlatDistance(w.Where(*granted[i]), centre + expected[i]), 0.6f) << "member i stands at place i";
  }
}

TEST(PlayerGroupMember, TheLifeDrainsForThirtySecondsAndTheMemberLeavesTheListOneSecondAfterItsDeath) {
  GroupWorld w(2);
  TestMember* m = w.controller->Grant(1).front();
  EXPECT_FLOAT_EQ(m->TimeToAutoDie(), 30.0f) << "the default life";
  int autoKills = 0;
  // The controller unsubscribes its own handler while this event is being raised, and this second
  // listener must still be called, once.
  m->OnAutoKill.AddListener([&](PlayerGroupMember&) { ++autoKills; });

  // 30 s of frames is exactly the life, not more: the member dies on the frame after.
  const int lifeFrames = 30 * w.app.GetTime().TargetFrameRate();
  float lastFill = 1;
  for (int frame = 1; frame <= lifeFrames; ++frame) {
    w.app.RunFrames(1);
    ASSERT_FALSE(m->IsDisabled()) << "alive at frame " << frame;
    ASSERT_LE(w.TimerImage(*m)->FillAmount(), lastFill);
    lastFill = w.TimerImage(*m)->FillAmount();
    if (frame == lifeFrames / 2) { EXPECT_NEAR(lastFill, 0.5f, 1e-3f) << "half drained at 15 s"; }
  }
  EXPECT_FLOAT_EQ(m->CurrentLifeTime(), 30.0f);
  EXPECT_NEAR(lastFill, 0.0f, 1e-3f);

  w.app.RunFrames(1);
  ASSERT_GT(m->CurrentLifeTime(), 30.0f);
  EXPECT_TRUE(m->IsDisabled()) << "dead on the first frame past 30 s";
  EXPECT_TRUE(m->Object().ActiveInHierarchy()) << "and still shown while dying";
  EXPECT_TRUE(w.controller->Listed(m));
  const double death = w.Now();
  const float lifeAtDeath = m->CurrentLifeTime();

  int frames = 0;
  // OnAutoKill is what makes the controller drop the member, so leaving the list marks the moment
  // the event is raised.
  while (w.controller->Listed(m) && frames < 120) {
    w.app.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(autoKills, 1);
  EXPECT_EQ(frames, 60) << "leaves the list exactly 1 s after its death";
  EXPECT_NEAR(w.Now() - death, PlayerGroupMember::DISABLE_DELAY, 1e-4);
  EXPECT_FLOAT_EQ(m->CurrentLifeTime(), lifeAtDeath) << "a dying member's life stands still";
  EXPECT_TRUE(w.controller->Pooled(m));
  EXPECT_FALSE(m->Object().ActiveSelf()) << "disabled by the controller";
  EXPECT_EQ(w.Where(*m), Vector3::Zero());
  EXPECT_FALSE(w.TimerImage(*m)->IsEnabled());
  EXPECT_FALSE(m->GetAgent()->IsEnabled());
}

// The index is the position in the controller's list, dying members included. Erasing one at its
// death would shift those behind it and send them to other places a second too early.
TEST(PlayerGroupMember, ADyingMemberKeepsItsIndexUntilItLeaves) {
  GroupWorld w(2);
  TestMember* first = w.controller->Grant(1).front();
  first->SetTimeToAutoDie(1);
  TestMember* second = w.controller->Grant(1).front();
  // Ten frames and 1 s make about 1.17 s, so the first member has been dying for about 0.17 s. The
  // next ten frames still fall within its second of dying.
  w.Walk({0.05f, 0, 0}, 10);
  w.app.RunSeconds(1);
  ASSERT_TRUE(first->IsDisabled()) << "the first one's short life is over";
  ASSERT_TRUE(w.controller->Listed(first));
  const Vector3 firstAtDeath = w.Where(*first);

  // The player moves on while the first one dies: the second keeps running to place 1.
  w.Walk({0, 0, 0.1f}, 10);
  Vector3 centre = GroupWorld::START + Vector3{0.5f, 0, 1};
  EXPECT_NEAR(Vector3::Distance(w.Places()[1], centre + Vector3{0, 0, -3}), 0, 1e-4f) << "spaced for two";
  EXPECT_NEAR(Vector3::Distance(second->GetAgent()->Destination(), w.Places()[1]), 0, 0.3f);
  EXPECT_NEAR(w.FlatDistance(w.Where(*first), firstAtDeath), 0, 0.05f) << "the dying one is sent nowhere";

  w.app.RunSeconds(1);
  ASSERT_FALSE(w.controller->Listed(first));
  // The list has closed up by now, but the second member learns its new place only when the player
  // moves again.
  w.Walk({0, 0, 0.1f}, 10);
  centre += Vector3{0, 0, 1};
  EXPECT_NEAR(Vector3::Distance(second->GetAgent()->Destination(), centre + Vector3{0, 0, 3}), 0, 0.3f)
      << "once the gap has gone, the second takes place 0";
}

// KillAll passes over members already dying, whose delayed removal is under way. The living go
// back to the pool at once in both cases, and the flag decides only whether their objects stay
// shown for the delay or vanish immediately.
TEST(PlayerGroupMember, KillingAllTakesTheLivingAtOnceAndLeavesTheDyingToTheirOwnRemoval) {
  struct Case {
    const char* name;
    bool withDeathScene;
  };
  const Case cases[] = {{"with the death scene", true}, {"without it", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroupWorld w(3);
    std::vector<TestMember*> m = w.controller->Grant(3);
    m[2]->SetTimeToAutoDie(0.5f);
    w.Walk({0.1f, 0, 0}, 5);
    // With the five frames of walking this makes about 0.58 s, just past the third member's life
    // of 0.5 s and well short of its removal.
    w.app.RunSeconds(0.5);
    ASSERT_TRUE(m[2]->IsDisabled()) << "the third is dying";

    w.controller->KillAll(c.withDeathScene);
    EXPECT_FALSE(w.controller->Listed(m[0]));
    EXPECT_FALSE(w.controller->Listed(m[1]));
    EXPECT_TRUE(w.controller->Pooled(m[0])) << "back in the pool at once";
    EXPECT_TRUE(w.controller->Listed(m[2])) << "the dying one stays until its own removal";
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(m[i]->IsDisabled());
      EXPECT_EQ(m[i]->Object().ActiveSelf(), c.withDeathScene) << "the death scene keeps it shown";
    }
    // Slightly more than the 1 s delay counted from KillAll; the third member died earlier, so its
    // removal falls within this time too.
    w.app.RunSeconds(1.05);
    EXPECT_FALSE(w.controller->Listed(m[2]));
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(m[i]->Object().ActiveSelf()) << i << " gone after the delay";
      EXPECT_EQ(w.Where(*m[i]), Vector3::Zero());
    }
  }
}

// A member returns to the pool before its death scene ends, so a new life can begin with the old
// delayed disable still pending.
TEST(PlayerGroupMember, AMemberHandedOutAgainDuringItsDeathSceneIsNotDisabledByIt) {
  GroupWorld w(1);
  TestMember* m = w.controller->Grant(1).front();
  w.Walk({0.1f, 0, 0}, 5);
  w.controller->KillAll(true);
  ASSERT_TRUE(w.controller->Pooled(m));
  w.app.RunSeconds(0.5);

  // The pool hands the same member out again while its old death scene is half over.
  ASSERT_EQ(w.controller->Grant(1).front(), m);
  const Vector3 spawn = w.controller->GetTransform().Position();
  // The old disable falls due about 0.5 s into this second. The player stands still meanwhile, so
  // the member gets no place to run to and should stay near its spawn point, some 5 units from the
  // world origin.
  w.app.RunSeconds(1.0);
  EXPECT_TRUE(m->Object().ActiveInHierarchy()) << "the stale delayed disable must not end the new life";
  EXPECT_FALSE(m->IsDisabled());
  EXPECT_TRUE(w.controller->Listed(m));
  // Nearly the whole second was counted, so the new life was not cut short when the old delay ran
  // out.
  EXPECT_GT(m->CurrentLifeTime(), 0.9f);
  EXPECT_LT(w.FlatDistance(w.Where(*m), spawn), 0.5f) << "not moved to the world origin";

  // A death scene of its own still runs to its end.
  w.controller->KillAll(true);
  w.app.RunSeconds(1.05);
  EXPECT_FALSE(m->Object().ActiveSelf());
}

}  // namespace
}  // namespace group_test
