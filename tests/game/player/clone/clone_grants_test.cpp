#include "clones_fixture.h"

namespace clones_test {
namespace {

using Strings = std::vector<std::string>;

TEST(PlayerClonesController, TheFirstAddGivesTwoClonesAtThePlayerAtOnceWithoutAnAdvertisement) {
  CloneWorld w;
  ASSERT_EQ(w.Pool().PoolSize(), 10);
  int joined = 0;
  w.controller->OnClonesJoined.AddListener([&](const std::string& placement, int count, bool paid) {
    EXPECT_EQ(placement, "add Clones");
    EXPECT_FALSE(paid);
    joined += count;
  });

  w.controller->AddClones(2);
  EXPECT_EQ(w.controller->ClonesCount(), 2) << "at once, in the same call";
  EXPECT_TRUE(w.controller->IsHasClones());
  EXPECT_EQ(joined, 2);
  EXPECT_EQ(w.Free(), 8);
  EXPECT_EQ(w.creating, 0) << "a free grant cools no gate down";
  for (PlayerClone* clone : w.controller->Clones()) {
    EXPECT_TRUE(clone->Object().ActiveInHierarchy());
    EXPECT_FALSE(clone->IsDisabled());
    EXPECT_LT(CloneWorld::FlatDistance(CloneWorld::Where(*clone), CloneWorld::START), 1e-3f)
        << "every clone starts at the player";
  }
  w.app.RunSeconds(3);
  EXPECT_EQ(w.Shows(), Strings{});
}

TEST(PlayerClonesController, ALaterAddReservesItsClonesAndTheyJoinOnlyWhenTheRewardComes) {
  CloneWorld w;
  w.controller->AddClones(2);
  int reserved = 0;
  w.controller->OnClonesReserved.AddListener([&](const std::string& placement, int count) {
    EXPECT_EQ(placement, "add Clones");
    reserved += count;
  });

  w.controller->AddClones(2);
  EXPECT_EQ(w.creating, 1) << "raised before the advertisement is asked for";
  EXPECT_EQ(reserved, 2);
  EXPECT_EQ(w.controller->ReservedClonesCount(), 2);
  EXPECT_EQ(w.Free(), 6) << "taken out of the pool when the advertisement is asked for";
  EXPECT_EQ(w.controller->ClonesCount(), 2) << "not before the reward";

  w.RunThroughAdvertisement();
  EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd add Clones"});
  EXPECT_EQ(w.controller->ClonesCount(), 4);
  EXPECT_EQ(w.controller->ReservedClonesCount(), 0);
  EXPECT_EQ(w.Free(), 6);
}

// Multiplying: (clones + 1) × (multiplier / 2) in integer division, as many as the pool holds.
// A first multiply is free and at once; a later one reserves and asks for "multiply Clones".
TEST(PlayerClonesController, MultiplyingCountsThePlayerAndHalvesTheMultiplierInIntegers) {
  struct Case {
    const char* name;
    int pool;
    int clonesBefore;
    bool later;
    int multiplier;
    int added;
  };
  const Case cases[] = {
      {"first x2 with one clone adds two at once", 10, 1, false, 2, 2},
      {"first x0 adds nothing and spends the free grant", 10, 1, false, 0, 0},
      {"first x1 adds nothing", 10, 1, false, 1, 0},
      {"later x2 with three clones asks for four", 10, 3, true, 2, 4},
      {"later x2 with three clones and two free reserves two", 5, 3, true, 2, 2},
      {"later x3 multiplies as x2", 10, 3, true, 3, 4},
      {"later x4 adds twice the group", 12, 3, true, 4, 8},
      {"later x0 asks for an advertisement for nothing", 10, 3, true, 0, 0},
      {"later x1 asks for an advertisement for nothing", 10, 3, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldOptions options;
    options.clones = c.pool;
    CloneWorld w(options);
    w.controller->AddClones(c.clonesBefore);
    if (c.later) {
      w.controller->MultiplyClones(1);  // spends the free multiply, adds nothing
      ASSERT_EQ(w.controller->ClonesCount(), c.clonesBefore);
    }
    ASSERT_EQ(w.creating, 0);
    const int freeBefore = w.Free();

    w.controller->MultiplyClones(c.multiplier);
    if (!c.later) {
      EXPECT_EQ(w.controller->ClonesCount(), c.clonesBefore + c.added);
      EXPECT_EQ(w.creating, 0);
      w.app.RunSeconds(3);
      EXPECT_EQ(w.Shows(), Strings{});
      // The free multiply is spent even when it added nothing: the next one is paid.
      w.controller->MultiplyClones(2);
      EXPECT_EQ(w.creating, 1);
      continue;
    }
    EXPECT_EQ(w.creating, 1);
    EXPECT_EQ(w.controller->ReservedClonesCount(), c.added);
    EXPECT_EQ(w.Free(), freeBefore - c.added);
    EXPECT_EQ(w.controller->ClonesCount(), c.clonesBefore);
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd multiply Clones"});
    EXPECT_EQ(w.controller->ClonesCount(), c.clonesBefore + c.added);
    EXPECT_EQ(w.Free(), freeBefore - c.added);
  }
}

// With no free clone: a first grant does nothing at all and stays free; a later one raises
// OnCloneCreating (the gates cool down) and shows nothing.
TEST(PlayerClonesController, AGrantWithAnEmptyPoolShowsNothing) {
  WorldOptions options;
  options.clones = 2;
  CloneWorld w(options);
  w.controller->AddClones(2);
  ASSERT_EQ(w.Free(), 0);

  w.controller->MultiplyClones(2);
  EXPECT_EQ(w.creating, 0) << "a first multiply with an empty pool does nothing";
  w.controller->AddClones(2);
  EXPECT_EQ(w.creating, 1) << "a later add with an empty pool still cools the gates";
  EXPECT_EQ(w.controller->ReservedClonesCount(), 0);
  w.app.RunSeconds(3);
  EXPECT_EQ(w.Shows(), Strings{}) << "and shows no advertisement";
  EXPECT_EQ(w.controller->ClonesCount(), 2);

  // The multiply that found nothing kept its free grant.
  w.controller->KillAll(false);
  ASSERT_EQ(w.Free(), 2);
  w.controller->MultiplyClones(2);
  EXPECT_EQ(w.controller->ClonesCount(), 1) << "the player alone doubles with one clone, for free";
  EXPECT_EQ(w.creating, 1);
  w.app.RunSeconds(3);
  EXPECT_EQ(w.Shows(), Strings{});
}

// The ad front runs only the last request's reward: once the controller asks again, clones held
// for an earlier reward that never came are back in the pool, and the new grant can use them.
TEST(PlayerClonesController, ClonesReservedForARewardThatNeverCameGoBackToThePool) {
  struct Case {
    const char* name;
    double rewardedFill;
    double interstitialFill;
    AdViewer viewer;
    Strings firstShows;
  };
  const Case cases[] = {
      {"no advertisement to show", 0, 0, AdViewer::Watch, {}},
      {"the viewer closes the advertisement early", 1, 1, AdViewer::CloseEarly, {"ShowRewardedAd add Clones"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldOptions options;
    options.clones = 3;
    options.rewardedFill = c.rewardedFill;
    options.interstitialFill = c.interstitialFill;
    options.viewer = c.viewer;
    CloneWorld w(options);
    int returned = 0;
    w.controller->OnReservedClonesReturned.AddListener([&](int count) { returned += count; });
    w.controller->AddClones(2);
    w.controller->AddClones(2);
    ASSERT_EQ(w.controller->ReservedClonesCount(), 1) << "only one clone was left";
    ASSERT_EQ(w.Free(), 0);
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.Shows(), c.firstShows);
    EXPECT_EQ(w.controller->ClonesCount(), 2) << "the reward never came";
    EXPECT_EQ(w.controller->ReservedClonesCount(), 1) << "its clone waits for the next request";

    // The next paid grant finds the clone free again, reserves it, and asks once more.
    w.services.ads->Settings().viewer = AdViewer::Watch;
    w.app.RunSeconds(1);  // the next rewarded advertisement loads
    w.timeline.clear();
    w.controller->AddClones(1);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(w.creating, 2);
    EXPECT_EQ(w.controller->ReservedClonesCount(), 1);
    EXPECT_EQ(w.Free(), 0);
    if (c.rewardedFill == 0) continue;
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd add Clones"});
    EXPECT_EQ(w.controller->ClonesCount(), 3) << "this time the reward came";
    w.controller->AddClones(2);
    EXPECT_EQ(returned, 1) << "clones that joined are never handed back";
  }
}

TEST(PlayerClonesController, ARewardFromAnEarlierSceneFindsNoControllerAndDoesNothing) {
  CloneWorld w;
  w.controller->AddClones(1);
  w.controller->AddClones(1);
  ASSERT_EQ(w.controller->ReservedClonesCount(), 1);
  // The scene goes before the advertisement pays out.
  w.app.Scenes().Register(2, "Empty", [](engine::Scene& s) { content::BuildWalledFloor(s, 10, 2); });
  ASSERT_TRUE(w.app.LoadSceneNow(2));
  w.RunThroughAdvertisement();
  EXPECT_EQ(w.Shows(), Strings{"ShowRewardedAd add Clones"});
}

}  // namespace
}  // namespace clones_test
