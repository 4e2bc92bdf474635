/*
 * Drives AdManager against simulated advertisement, analytics and attribution services and checks
 * what the player and the services see: rewards, frozen game time, event names, reloads and
 * revenue reports. Start fixes how often loads succeed, brings the services up, creates the
 * manager and waits for the first loads. A test then asks for an advertisement through the static
 * calls, runs past its two seconds on screen, and reads the recorded calls and events. The
 * remaining tests cover retry delays, the banner, unsubscribing and the rule of one full-screen
 * advertisement at a time.
 */
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "game/core/save_data.h"

namespace {

using engine::ServiceRecord;
using Kelvane::Core::SaveData;

constexpr int DAYS = 3;

// An initialised ad service and an AdManager on a surviving object, as start-up leaves them.
class AdManagerFixture : public ::testing::Test {
 public:
  // A fill rate of 1 makes that format's loads succeed and 0 makes them fail. The order matters:
  // listeners are attached before anything is initialised, so the first calls are recorded too,
  // and the services are running before the manager is created. The closing 0.6 s outlasts the 0.5
  // s load, so filled formats are ready when this returns.
  void Start(double interstitialFill, double rewardedFill, int rewardReports = 1, double revenue = 0.002) {
    engine::SimulatedServices::Settings settings;
    settings.ads.initializeSeconds = 0;
    settings.ads.loadSeconds = 0.5;
    settings.ads.displaySeconds = 2.0;
    settings.ads.interstitialFillRate = interstitialFill;
    settings.ads.rewardedFillRate = rewardedFill;
    settings.ads.rewardReports = rewardReports;
    settings.ads.revenue = revenue;
    services = engine::SimulatedServices::Install(app, settings);
    services.ads->OnRecord.AddListener([this](const ServiceRecord& r) { adRecords.push_back(r); });
    services.attribution->OnRecord.AddListener([this](const ServiceRecord& r) {
      if (r.name == "LogAdRevenue") revenueReports.push_back(r);
    });
    // Stored before any event goes out; it comes back as days_since_reg=3 in the expected texts.
    SaveData::SetDaysSinceRegistration(DAYS);
    services.ads->Initialize();
    services.attribution->InitSdk("key", "app", nullptr);
    services.attribution->Start();
    app.RunFrames(2);
    engine::GameObject& object = app.PersistentScene().CreateObject("Ads");
    manager = &object.AddComponent<AdManager>();
    manager->InitializeAds();
    app.RunSeconds(0.6);
  }
  // Event names the analytics service received, and their parameters as text.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : services.analytics->Received()) {
      std::string line = e.name;
      for (const auto& [key, value] : e.parameters) {
        line += " " + key + "=";
        // Integers are turned into text and anything else has to be a string, as std::get throws
        // for another type.
        if (const int* i = std::get_if<int>(&value)) line += std::to_string(*i);
        else line += std::get<std::string>(value);
      }
      out.push_back(line);
    }
    return out;
  }
  // Counts requests made to the service and leaves out records of other kinds. The count runs from
  // Start, so the loads made at initialisation are included.
  int Calls(const std::string& name) const {
    int n = 0;
    for (const auto& r : adRecords)
      if (r.kind == ServiceRecord::Kind::Call && r.name == name) ++n;
    return n;
  }
  float TimeScale() { return app.GetTime().TimeScale(); }

  // Declared before the services, so it is constructed before them and destroyed after them.
  engine::Application app;
  engine::SimulatedServices services;
  AdManager* manager = nullptr;
  std::vector<ServiceRecord> adRecords;
  std::vector<ServiceRecord> revenueReports;
};

TEST_F(AdManagerFixture, RewardedReadyReportsPausesRewardsThenResumesOnClose) {
  Start(1, 1);
  int rewards = 0;
  // No time scale in these tests is negative, so -1 would show that the reward never ran.
  float scaleAtReward = -1;
  AdManager::TryShowRewardedAd("drone", [&] {
    ++rewards;
    scaleAtReward = TimeScale();
  });
  app.RunFrames(2);
  EXPECT_EQ(TimeScale(), 0.0f) << "game time is frozen while the advertisement is shown";
  EXPECT_EQ(Events(), (std::vector<std::string>{"rv_started days_since_reg=3 placement=drone"}));
  // Just past the 2 s display. Game time is frozen meanwhile, yet the advertisement still closes,
  // so its length does not depend on the time scale.
  app.RunSeconds(2.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(scaleAtReward, 0.0f) << "the reward comes before the advertisement closes";
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"rv_started days_since_reg=3 placement=drone",
                                                "rv_completed days_since_reg=3 placement=drone"}));
  // One load from initialisation and one after the close.
  EXPECT_EQ(Calls("LoadRewardedAd"), 2) << "a closed advertisement is replaced";
}

TEST_F(AdManagerFixture, RewardedNotReadyShowsAFakeInterstitialThatRewardsOnClose) {
  // Interstitials fill and rewarded advertisements do not, which is the combination that leads to
  // the fallback.
  Start(1, 0);
  int rewards = 0;
  float scaleAtReward = -1;
  AdManager::TryShowRewardedAd("speed up", [&] {
    ++rewards;
    scaleAtReward = TimeScale();
  });
  app.RunFrames(2);
  EXPECT_TRUE(AdManager::IsShowingFakeInterstitial());
  EXPECT_EQ(TimeScale(), 0.0f);
  app.RunSeconds(2.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(scaleAtReward, 0.0f) << "the reward comes before the game resumes";
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(AdManager::IsShowingFakeInterstitial());
  EXPECT_EQ(Events(), (std::vector<std::string>{"fake_int_started days_since_reg=3 placement=speed up",
                                                "fake_int_completed days_since_reg=3 placement=speed up"}));
  // Looks at the placement given to the advertisement service, which stays the ordinary
  // interstitial one, while the analytics events carry the requested "speed up".
  bool shownOnDead = false;
  for (const auto& r : adRecords)
    if (r.name == "ShowInterstitial")
      shownOnDead = std::get<std::string>(r.fields[1].second) == AdManager::INTERSTITIAL_PLACEMENT;
  EXPECT_TRUE(shownOnDead);
}

TEST_F(AdManagerFixture, NeitherReadyShowsNothingAndNeverRewards) {
  Start(0, 0);
  int rewards = 0;
  AdManager::TryShowRewardedAd("drone", [&] { ++rewards; });
  app.RunSeconds(3);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Calls("ShowInterstitial") + Calls("ShowRewardedAd"), 0);
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(AdManagerFixture, DeathInterstitialCarriesNoPlacementParameter) {
  Start(1, 1);
  AdManager::TryShowInterstitial(false);
  app.RunSeconds(2.2);
  // The same format as the fallback above, but here the events start with int_ and leave the
  // placement out.
  EXPECT_EQ(Events(), (std::vector<std::string>{"int_started days_since_reg=3", "int_completed days_since_reg=3"}));
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(AdManagerFixture, RewardReportedTwiceRunsTheActionOnce) {
  // The third argument makes the service report the reward twice for one advertisement.
  Start(1, 1, 2);
  int rewards = 0;
  AdManager::TryShowRewardedAd("x2 money", [&] { ++rewards; });
  app.RunSeconds(2.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(Events().size(), 2u) << "one rv_started, one rv_completed";
}

TEST_F(AdManagerFixture, ClosedEarlyOrFailedDisplayRewardsNothing) {
  struct Case {
    const char* name;
    engine::AdViewer viewer;
    float scaleAfter;
  };
  const Case cases[] = {{"closed early", engine::AdViewer::CloseEarly, 1.0f},
                        {"display fails", engine::AdViewer::DisplayFails, 1.0f}};
  Start(1, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the previous advertisement has just been used up and its successor
    // needs 0.5 s to load; without this wait the request would not find a rewarded one ready.
    app.RunSeconds(0.6);  // the replacement loads
    int rewards = 0;
    services.ads->SetNextViewer(c.viewer);
    // Taken just before showing, so the one extra load expected below belongs to this
    // advertisement and not to an earlier case.
    const int loadsBefore = Calls("LoadRewardedAd");
    AdManager::TryShowRewardedAd("drone", [&] { ++rewards; });
    app.RunSeconds(2.2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(TimeScale(), c.scaleAfter);
    EXPECT_EQ(Calls("LoadRewardedAd"), loadsBefore + 1) << "the format loads again";
  }
}

TEST_F(AdManagerFixture, FailedLoadsBackOffExponentiallyUpTo64SecondsAndASuccessResets) {
  // Start already runs 0.6 s, so the first load has failed and its 2 s wait is under way before
  // the listener below is attached. The first load recorded is therefore the second attempt, and
  // the gap after it is 4 s plus the load time.
  Start(0, 1);
  std::vector<double> loads;
  services.ads->OnRecord.AddListener([&](const ServiceRecord& r) {
    if (r.name == "LoadInterstitial") loads.push_back(app.GetTime().GameTime());
  });
  // Seven recorded loads span 4.5 + 8.5 + 16.5 + 32.5 + 64.5 + 64.5 = 191 s and begin about 2 s
  // from here, so 200 s covers them with little to spare.
  app.RunSeconds(200);
  ASSERT_GE(loads.size(), 7u);
  const double latency = 0.5;
  const double expected[] = {4, 8, 16, 32, 64, 64};  // after the 2 s wait that preceded the first recorded load
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(loads[i + 1] - loads[i], latency + expected[i], 0.1);
  }
  EXPECT_GE(manager->InterstitialRetryAttempt(), 7);

  // A success starts the sequence again at 2 s.
  services.ads->Settings().interstitialFillRate = 1;
  // The longest wait of 64 s plus the 0.5 s load fits into 65 s, so a successful load is certain
  // to fall within it.
  app.RunSeconds(65);
  EXPECT_EQ(manager->InterstitialRetryAttempt(), 0);
  ASSERT_TRUE(services.ads->IsInterstitialReady(AdManager::INTERSTITIAL_ID));
  // Turned off again before showing: the advertisement already loaded can still be shown, but its
  // replacement fails and starts a new series of retries.
  services.ads->Settings().interstitialFillRate = 0;
  loads.clear();
  AdManager::TryShowInterstitial(false);
  // Display, failed reload, then the first retry wait of 2 s with half a second to spare. The next
  // wait would be 4 s, so exactly two loads fall within this time.
  app.RunSeconds(2.1 + 0.5 + 2.5);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1] - loads[0], latency + 2, 0.1);
}

TEST(AdManagerRetry, DelayDoublesFromTwoAndStopsAt64) {
  // Attempts count from 1: the first waits 2 s, the sixth 64 s, and the seventh and eighth stay at
  // 64 instead of going on to 128 and 256.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int attempt = 1; attempt <= 8; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(AdManager::RetryDelaySeconds(attempt), expected[attempt - 1]);
  }
}

TEST_F(AdManagerFixture, RevenueIsReportedWithItsFourParametersInOrder) {
  Start(1, 1);
  AdManager::TryShowInterstitial(false);
  // Two frames are far less than the 2 s display, so the revenue has to be reported when the
  // advertisement appears and not when it closes.
  app.RunFrames(2);
  ASSERT_EQ(revenueReports.size(), 1u);
  const auto& fields = revenueReports[0].fields;
  std::vector<std::string> keys;
  for (const auto& [key, value] : fields) keys.push_back(key);
  // The comparison covers order as well as names, and the checks below rely on it because they
  // pick the values by index.
  EXPECT_EQ(keys, (std::vector<std::string>{"monetization_network", "mediation_network", "revenue", "currency",
                                            "countryCode", "adUnitIdentifier", "placement", "networkPlacement"}));
  EXPECT_EQ(std::get<std::string>(fields[0].second), services.ads->Settings().networkName);
  EXPECT_EQ(std::get<std::string>(fields[1].second), AdManager::MEDIATION_NETWORK);
  // Compared exactly: the amount set in Start must arrive without rounding or conversion.
  EXPECT_EQ(std::get<double>(fields[2].second), 0.002);
  EXPECT_EQ(std::get<std::string>(fields[3].second), "USD");
  EXPECT_EQ(std::get<std::string>(fields[4].second), "US");
  EXPECT_EQ(std::get<std::string>(fields[5].second), AdManager::INTERSTITIAL_ID);
  EXPECT_EQ(std::get<std::string>(fields[6].second), "on dead");
  EXPECT_FALSE(std::get<std::string>(fields[7].second).empty());
}

TEST_F(AdManagerFixture, UnknownRevenueIsNotReported) {
  // The last argument makes the revenue negative, which counts as unknown. Both a rewarded
  // advertisement and the banner are shown, so neither may lead to a report.
  Start(1, 1, 1, -1);
  AdManager::TryShowRewardedAd("drone", [] {});
  AdManager::ShowBanner();
  app.RunSeconds(3);
  EXPECT_TRUE(revenueReports.empty());
}

TEST_F(AdManagerFixture, FirstShowBannerCreatesTheBannerAgainAndLaterOnesOnlyShow) {
  Start(1, 1);
  EXPECT_EQ(services.ads->BannersCreated(), 1) << "initialisation creates it hidden";
  EXPECT_FALSE(services.ads->IsBannerShown(AdManager::BANNER_ID));
  AdManager::ShowBanner();
  EXPECT_EQ(services.ads->BannersCreated(), 2);
  AdManager::HideBanner();
  AdManager::ShowBanner();
  EXPECT_EQ(services.ads->BannersCreated(), 2);
  EXPECT_TRUE(services.ads->IsBannerShown(AdManager::BANNER_ID));
  int placements = 0;
  for (const auto& r : adRecords)
    if (r.name == "SetBannerPlacement" && std::get<std::string>(r.fields[1].second) == "MY_BANNER_PLACEMENT")
      ++placements;
  // As many as the banners created: one from initialisation, which the listener attached in Start
  // has seen, and one from the first show. Showing again after hiding adds none.
  EXPECT_EQ(placements, 2);
}

TEST_F(AdManagerFixture, DisablingUnsubscribesEveryCallback) {
  Start(1, 1);
  // Shows that the manager was subscribed to begin with, so the zero below comes from disabling
  // it.
  EXPECT_EQ(services.ads->OnInterstitialLoaded.Count(), 1u);
  manager->SetEnabled(false);
  const auto& ads = *services.ads;
  // The counts are unsigned, so the sum is 0 only if each one is. A callback the manager newly
  // subscribes to has to be added here, or a leftover listener on it would go unnoticed.
  size_t left =
      ads.OnInterstitialLoaded.Count() + ads.OnInterstitialLoadFailed.Count() + ads.OnInterstitialDisplayed.Count() +
      ads.OnInterstitialDisplayFailed.Count() + ads.OnInterstitialHidden.Count() +
      ads.OnInterstitialRevenuePaid.Count() + ads.OnRewardedAdLoaded.Count() + ads.OnRewardedAdLoadFailed.Count() +
      ads.OnRewardedAdDisplayed.Count() + ads.OnRewardedAdDisplayFailed.Count() + ads.OnRewardedAdHidden.Count() +
      ads.OnRewardedAdReceivedReward.Count() + ads.OnRewardedAdRevenuePaid.Count() + ads.OnBannerRevenuePaid.Count();
  EXPECT_EQ(left, 0u);
}

TEST_F(AdManagerFixture, ALaterRequestReplacesTheRememberedReward) {
  Start(1, 1);
  std::vector<std::string> granted;
  AdManager::TryShowRewardedAd("drone", [&] { granted.push_back("drone"); });
  app.RunSeconds(2.2);
  // The first advertisement closed about 0.2 s ago and its replacement needs 0.5 s, so this
  // request falls back to a fake interstitial. By the third request the rewarded one has loaded
  // again. Whichever format is shown, the reward granted must be that of the latest request.
  AdManager::TryShowRewardedAd("invisibility", [&] { granted.push_back("invisibility"); });
  app.RunSeconds(2.2);
  AdManager::TryShowRewardedAd("speed up", [&] { granted.push_back("speed up"); });
  app.RunSeconds(2.2);
  EXPECT_EQ(granted, (std::vector<std::string>{"drone", "invisibility", "speed up"}));
}

// The first request shows a rewarded advertisement (fill 1) or a fake interstitial (fill 0);
// "x2 money" tapped and a death interstitial due meanwhile are both turned down.
void ExpectOneFullScreenAdAtATime(AdManagerFixture& f, double rewardedFill) {
  // Interstitials fill in both variants. With a rewarded advertisement on screen, an interstitial
  // is therefore loaded and ready, and the death request is turned down because the screen is
  // taken, not for want of one.
  f.Start(1, rewardedFill);
  std::vector<std::string> granted;
  AdManager::TryShowRewardedAd("drone", [&] { granted.push_back("drone"); });
  f.app.RunFrames(2);
  // A failed assertion leaves this helper but not its caller; both tests do nothing after the
  // call, so that ends them too.
  ASSERT_TRUE(AdManager::IsFullScreenAdUp());
  AdManager::TryShowRewardedAd("x2 money", [&] { granted.push_back("x2 money"); });
  AdManager::TryShowInterstitial(false);
  // The one show is the first request's; neither later request may reach the service.
  EXPECT_EQ(f.Calls("ShowRewardedAd") + f.Calls("ShowInterstitial"), 1);
  // Half-way through the display: had a refused request resumed the game, the time scale would
  // already be back at 1. Another 1.2 s takes the total to 2.2 s, past the close.
  f.app.RunSeconds(1.0);
  EXPECT_EQ(f.TimeScale(), 0.0f);
  f.app.RunSeconds(1.2);
  EXPECT_FALSE(AdManager::IsFullScreenAdUp());
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(granted, (std::vector<std::string>{"drone"})) << "the advertisement shown keeps its request";
}

TEST_F(AdManagerFixture, OneFullScreenAdAtATimeOverARewardedAd) { ExpectOneFullScreenAdAtATime(*this, 1); }

TEST_F(AdManagerFixture, OneFullScreenAdAtATimeOverAFakeInterstitial) { ExpectOneFullScreenAdAtATime(*this, 0); }

}  // namespace
