/*
 * Takes the simulated advertisement service through loading, showing and hiding, and compares the
 * callbacks it reports with the expected names and order. The fixture connects the service to an
 * application through a dispatcher, and the tests advance time by running frames. Settings hold
 * the latencies, and the run times are chosen to fall just before or just after them. An
 * advertisement has to be loaded before it is shown, and showing it uses it up.
 */
#include "engine/services/simulated_ad_mediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"

namespace {

using engine::AdViewer;
using engine::ServiceRecord;

constexpr const char* UNIT = "0123456789abcdef";

// An initialised simulated service and the callbacks it delivered, by name.
class AdMediationFixture : public ::testing::Test {
 protected:
  // Call this first in a test that needs an initialised service. ASSERT_TRUE leaves only this
  // function, so after a failed initialisation the test body still runs on.
  void Start(engine::SimulatedAdSettings settings) {
    dispatcher = engine::ServiceDispatcher::Create(app);
    ads = std::make_shared<engine::SimulatedAdMediation>(settings, dispatcher);
    // Attached before Initialize; the callbacks of initialisation itself are cleared below, so a
    // test starts with an empty list.
    ads->OnRecord.AddListener([this](const ServiceRecord& r) {
      if (r.kind == ServiceRecord::Kind::Callback) callbacks.push_back(r.name);
    });
    ads->Initialize();
    // The wait is derived from the settings, so a test with a longer latency still starts
    // initialised; 0.1 s covers the frames that deliver the answer.
    app.RunSeconds(settings.initializeSeconds + 0.1);
    ASSERT_TRUE(ads->IsInitialized());
    callbacks.clear();
  }
  // The run times in the tests bracket these values: 0.4 s and 0.6 s around the load, 1.9 s and
  // 2.1 s around the display. Changing one here means changing those too.
  engine::SimulatedAdSettings Quick() {
    engine::SimulatedAdSettings s;
    s.initializeSeconds = 0.1;
    s.loadSeconds = 0.5;
    s.displaySeconds = 2.0;
    return s;
  }

  // Declared before the dispatcher and the service, so it is destroyed after the fixture's
  // references to them are released.
  engine::Application app;
  std::shared_ptr<engine::ServiceDispatcher> dispatcher;
  std::shared_ptr<engine::SimulatedAdMediation> ads;
  std::vector<std::string> callbacks;
};

TEST_F(AdMediationFixture, LoadAnswersAfterTheLatencyAndOnlyThenIsReady) {
  Start(Quick());
  ads->LoadInterstitial(UNIT);
  app.RunSeconds(0.4);
  EXPECT_FALSE(ads->IsInterstitialReady(UNIT));
  // 0.4 + 0.2 = 0.6 s, now past the 0.5 s latency.
  app.RunSeconds(0.2);
  EXPECT_TRUE(ads->IsInterstitialReady(UNIT));
  EXPECT_EQ(callbacks, (std::vector<std::string>{"InterstitialLoaded"}));
}

// Only the rewarded rate is set to zero; the interstitial loaded in the same run shows that the
// rates are separate. The test requires a nonzero error code but does not fix its value.
TEST_F(AdMediationFixture, FillRateZeroFailsWithAnErrorAndOneAlwaysFills) {
  auto s = Quick();
  s.rewardedFillRate = 0;
  Start(s);
  std::vector<int> codes;
  ads->OnRewardedAdLoadFailed.AddListener(
      [&](const std::string&, const engine::AdError& e) { codes.push_back(e.code); });
  ads->LoadRewardedAd(UNIT);
  ads->LoadInterstitial(UNIT);
  app.RunSeconds(0.6);
  EXPECT_FALSE(ads->IsRewardedAdReady(UNIT));
  EXPECT_TRUE(ads->IsInterstitialReady(UNIT));
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_NE(codes[0], 0);
}

// One service runs through the whole table, so each row loads again and sets its own viewer. A
// failed display reports neither revenue nor Hidden, yet it still uses up the advertisement.
TEST_F(AdMediationFixture, ViewerDecidesHowAShownRewardedAdEnds) {
  struct Case {
    const char* name;
    AdViewer viewer;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"watch",
       AdViewer::Watch,
       {"RewardedAdDisplayed", "RewardedAdRevenuePaid", "RewardedAdReceivedReward", "RewardedAdHidden"}},
      {"close early", AdViewer::CloseEarly, {"RewardedAdDisplayed", "RewardedAdRevenuePaid", "RewardedAdHidden"}},
      {"display fails", AdViewer::DisplayFails, {"RewardedAdDisplayFailed"}},
  };
  Start(Quick());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ads->LoadRewardedAd(UNIT);
    app.RunSeconds(0.6);
    ASSERT_TRUE(ads->IsRewardedAdReady(UNIT));
    // Removes the load callback, so the expected lists start with the show.
    callbacks.clear();
    ads->SetNextViewer(c.viewer);
    ads->ShowRewardedAd(UNIT, "drone");
    app.RunSeconds(2.1);
    EXPECT_EQ(callbacks, c.expected);
    EXPECT_FALSE(ads->IsRewardedAdReady(UNIT)) << "a shown advertisement is used up";
    EXPECT_FALSE(ads->IsShowingFullScreen());
  }
}

TEST_F(AdMediationFixture, DisplayTimeRunsInRealTimeWhileGameTimeIsFrozen) {
  Start(Quick());
  ads->LoadInterstitial(UNIT);
  app.RunSeconds(0.6);
  // Frozen only after the load, so the display is the part measured against real time: still up at
  // 1.9 s, gone at 2.1 s.
  app.GetTime().SetTimeScale(0);
  std::string placement;
  ads->OnInterstitialHidden.AddListener(
      [&](const std::string&, const engine::AdInfo& info) { placement = info.placement; });
  ads->ShowInterstitial(UNIT, "on dead");
  const double gameTime = app.GetTime().GameTime();
  app.RunSeconds(1.9);
  EXPECT_TRUE(ads->IsShowingFullScreen());
  app.RunSeconds(0.2);
  EXPECT_FALSE(ads->IsShowingFullScreen());
  EXPECT_EQ(placement, "on dead");
  EXPECT_EQ(app.GetTime().GameTime(), gameTime);
}

// One show can report its reward twice, so a listener that grants something cannot count on a
// single call per show. The revenue of -1 has to reach the listener unchanged; the variable starts
// at 0 so that a missing callback would show.
TEST_F(AdMediationFixture, RewardCanBeReportedTwiceAndRevenueCanBeUnknown) {
  auto s = Quick();
  s.rewardReports = 2;
  s.revenue = -1;
  Start(s);
  int rewards = 0;
  double revenue = 0;
  ads->OnRewardedAdReceivedReward.AddListener(
      [&](const std::string&, const engine::AdReward&, const engine::AdInfo&) { ++rewards; });
  ads->OnRewardedAdRevenuePaid.AddListener(
      [&](const std::string&, const engine::AdInfo& info) { revenue = info.revenue; });
  ads->LoadRewardedAd(UNIT);
  app.RunSeconds(0.6);
  ads->ShowRewardedAd(UNIT, "speed up");
  app.RunSeconds(2.1);
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(revenue, -1);
}

// A banner pays when it is shown and again at each refresh, here every second. Creating it starts
// no payments.
TEST_F(AdMediationFixture, ShownBannerPaysAtEachRefreshUntilHidden) {
  auto s = Quick();
  s.bannerRefreshSeconds = 1.0;
  Start(s);
  std::vector<std::string> placements;
  ads->OnBannerRevenuePaid.AddListener(
      [&](const std::string&, const engine::AdInfo& info) { placements.push_back(info.placement); });
  ads->CreateBanner(UNIT, engine::BannerPosition::TopCenter);
  ads->SetBannerPlacement(UNIT, "MY_PLACEMENT");
  app.RunSeconds(1.0);
  EXPECT_TRUE(placements.empty()) << "a created banner is hidden";
  ads->ShowBanner(UNIT);
  app.RunSeconds(2.05);  // impression at once, then two refreshes
  EXPECT_EQ(placements.size(), 3u);
  ads->HideBanner(UNIT);
  // The new show pays at once as the fourth payment, and its refresh a second later is the fifth.
  // If the chain from the first show were still running, it would add a sixth within this run.
  ads->ShowBanner(UNIT);  // a second show must not start a second refresh chain
  app.RunSeconds(1.05);
  EXPECT_EQ(placements.size(), 5u);
  EXPECT_EQ(placements.back(), "MY_PLACEMENT");
}

// Builds the service without Start, so Initialize is never called. The load must answer with a
// failure rather than stay silent, and the country code stays empty.
TEST_F(AdMediationFixture, LoadsBeforeInitialisationFail) {
  dispatcher = engine::ServiceDispatcher::Create(app);
  ads = std::make_shared<engine::SimulatedAdMediation>(Quick(), dispatcher);
  bool failed = false;
  ads->OnInterstitialLoadFailed.AddListener([&](const std::string&, const engine::AdError&) { failed = true; });
  ads->LoadInterstitial(UNIT);
  app.RunSeconds(0.6);
  EXPECT_TRUE(failed);
  EXPECT_EQ(ads->ConfigurationCountryCode(), "");
}

}  // namespace
