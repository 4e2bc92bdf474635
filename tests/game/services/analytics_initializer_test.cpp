/*
 * Runs the start-up object through first starts, later starts, menu reloads, pauses and consent
 * answers, and judges it by the calls the services record, the values left in the store and the
 * scene that ends up active. A test installs the services and registers the scenes, seeds the
 * store if needed, and then loads scene 0; that order matters because start-up work already
 * happens during the load. Simulated time is then advanced by frames or seconds, so the configured
 * delays decide which step comes first. The start-up object outlives the menu, which is why
 * several tests load the menu again and watch the copy built with it.
 */
#include "game/services/analytics_initializer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/levels/level_buttons.h"
#include "content/object_names.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "engine/store/key_value_store.h"
#include "game/core/save_data.h"
#include "game/services/ad_manager.h"
#include "game/ui/level_selection_button.h"

namespace {

using engine::ConsentAnswer;
using engine::DateTime;
using engine::ServiceRecord;
using Kelvane::Core::SaveData;
using Kelvane::UI::LevelSelectionButton;

// The parse result is dereferenced unchecked, so the text must be a complete round-trip date with
// fraction and offset.
DateTime At(const char* text) { return *DateTime::TryParseRoundTrip(text); }

// The main menu as content builds it (camera, scene loader, level buttons, start-up object) and a
// bare arena to load, on simulated services.
class StartUpFixture : public ::testing::Test {
 protected:
  // Call this before loading a scene, since it also registers the scenes. The two delays are in
  // simulated seconds and let a test choose whether the social network or the ad service is ready
  // before or after another step; a delay of 1000 means not ready within the test.
  void Install(ConsentAnswer answer, std::optional<DateTime> now = std::nullopt, double socialSeconds = 0.8,
               double adsSeconds = 0.5) {
    engine::SimulatedServices::Settings settings;
    settings.ads.initializeSeconds = adsSeconds;
    settings.consent.answer = answer;
    settings.social.initializeSeconds = socialSeconds;
    settings.now = now;
    services = engine::SimulatedServices::Install(app, settings);
    // The list type is spelled out because the pointers have different service types and need the
    // common base to share one loop.
    for (engine::SimulatedService* s : std::initializer_list<engine::SimulatedService*>{
             services.ads.get(), services.attribution.get(), services.analytics.get(), services.social.get(),
             services.consent.get()})
      s->OnRecord.AddListener([this](const ServiceRecord& r) {
        // Keeps calls only, as "service.name"; analytics events are read from Received() instead.
        if (r.kind == ServiceRecord::Kind::Call) calls.push_back(r.service + "." + r.name);
      });
    app.Scenes().Register(0, "MainMenu", [](engine::Scene& scene) {
      content::BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
      content::BuildSceneServices(scene);
      content::BuildLevelButtons(scene);
      content::BuildStartUpObject(scene);
    });
    // The arena gets neither level buttons nor a start-up object, so start-up behaviour seen here
    // comes from the object that survived the menu.
    app.Scenes().Register(1, "Arena", [](engine::Scene& scene) {
      content::BuildMainCamera(scene, {0, 6, -14}, {0, 1, 0});
      content::BuildSceneServices(scene);
    });
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  // Looks in the active scene and dereferences what it finds, so the menu must be active. After a
  // reload, fetch the button again: the earlier reference belongs to the old scene.
  LevelSelectionButton& Button(const char* name) {
    return *app.ActiveScene().Find(name)->GetComponent<LevelSelectionButton>();
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : services.analytics->Received()) names.push_back(e.name);
    return names;
  }
  int Reported(const std::string& name) const {
    const auto names = EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Searches both scenes, so a survivor and a copy are counted together wherever each of them
  // lives; the expected result is 1.
  int StartUpObjects() {
    int n = 0;
    for (engine::Scene* scene : {&app.ActiveScene(), &app.PersistentScene()})
      for (const auto& o : scene->Objects())
        if (o->GetComponent<AnalyticsInitializer>()) ++n;
    return n;
  }

  // Declared first and therefore destroyed last, after the services and the call list.
  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> calls;
};

TEST_F(StartUpFixture, FreshInstallRegistersStartsTheServicesAndAsksForConsent) {
  // The seven fraction digits and the +03:00 offset must come back unchanged from the store, which
  // shows that nothing is rounded or converted to UTC.
  Install(ConsentAnswer::FormAccept, At("2024-05-01T14:03:07.1234567+03:00"));
  app.LoadSceneNow(0);
  EXPECT_EQ(app.Store().GetString(SaveData::REGISTRATION_DATE_KEY), "2024-05-01T14:03:07.1234567+03:00");
  // On the first start the day count is not written at all, not even as 0.
  EXPECT_FALSE(app.Store().HasKey(SaveData::DAYS_SINCE_REGISTRATION_KEY));
  // No frame has run yet, so these three calls were made during the scene load itself.
  EXPECT_EQ(Count("consent.RequestConsentInfoUpdate"), 1);
  EXPECT_EQ(Count("ads.Initialize"), 1);
  EXPECT_EQ(Count("social.Initialize"), 1);
  EXPECT_TRUE(AnalyticsInitializer::Instance()->IsWaitingForApplyCMP());
  app.RunFrames(1);
  ASSERT_FALSE(services.analytics->Received().empty());
  EXPECT_EQ(services.analytics->Received()[0].name, "game_start");
  // The first parameter is the session count: 0 is reported, and the stored count is 1 afterwards.
  // Swapping the two steps would report 1 for a fresh install.
  EXPECT_EQ(std::get<int>(services.analytics->Received()[0].parameters[0].second), 0);
  EXPECT_EQ(SaveData::SessionCount(), 1) << "this start is counted after it is reported";
  // One second covers both default delays, 0.5 for the ad service and 0.8 for the social network.
  app.RunSeconds(1.0);
  // Once the ad service is up: attribution, then the advertisements.
  EXPECT_EQ(Count("attribution.Start"), 1);
  EXPECT_EQ(Count("attribution.StartAdRevenue"), 1);
  EXPECT_EQ(Count("ads.LoadInterstitial"), 1);
  EXPECT_EQ(Count("ads.LoadRewardedAd"), 1);
  EXPECT_EQ(Count("ads.CreateBanner"), 1);
  EXPECT_EQ(services.social->Activations(), 1);
  EXPECT_EQ(services.social->AppEvents(), (std::vector<std::string>{"activated_app"}));
}

TEST_F(StartUpFixture, AttributionResponsesAreWrittenToItsLogWithTheirStatusCode) {
  Install(ConsentAnswer::Obtained);
  app.LoadSceneNow(0);
  app.RunSeconds(2.0);
  ASSERT_FALSE(services.attribution->LogLines().empty());
  EXPECT_EQ(services.attribution->LogLines()[0], "Attribution:  status code 200");
}

TEST_F(StartUpFixture, ButtonTappedBeforeConsentLoadsItsLevelOnceConsentIsAccepted) {
  Install(ConsentAnswer::FormAccept);
  app.LoadSceneNow(0);
  // The tap is only remembered here; the level has to wait for the consent answer.
  Button(content::ObjectNames::ARENA_BUTTON).StartWaitingForLoad();
  app.RunSeconds(1.0);  // consent information updated, form on screen
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 0);
  EXPECT_FALSE(SaveData::ConsentAccepted());
  app.RunSeconds(2.5);  // the form is accepted
  EXPECT_EQ(app.Store().GetInt(SaveData::CONSENT_ACCEPTED_KEY), 1);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 1) << "no second tap needed";
  EXPECT_EQ(services.consent->FormsShown(), 1);
}

TEST_F(StartUpFixture, ConsentAnswersDecideWhetherLevelsMayLoad) {
  struct Case {
    ConsentAnswer answer;
    bool loads;
    bool storesFalse;
    bool logsError;
  };
  // The stored answer has three outcomes: true where levels may load, false after a declined or
  // failed form, and no key at all for Error. A decline is a normal answer and logs nothing, while
  // both error cases do.
  const Case cases[] = {
      {ConsentAnswer::Obtained, true, false, false},   {ConsentAnswer::NotRequired, true, false, false},
      {ConsentAnswer::FormAccept, true, false, false}, {ConsentAnswer::FormDecline, false, true, false},
      {ConsentAnswer::FormError, false, true, true},   {ConsentAnswer::Error, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::ConsentAnswerName(c.answer));
    // Stored consent from one case would let the next one load its level, so each case starts with
    // its own application and store.
    engine::Application local;
    engine::SimulatedServices::Settings settings;
    settings.consent.answer = c.answer;
    auto s = engine::SimulatedServices::Install(local, settings);
    local.Scenes().Register(0, "MainMenu", [](engine::Scene& scene) {
      content::BuildSceneServices(scene);
      content::BuildLevelButtons(scene);
      content::BuildStartUpObject(scene);
    });
    local.Scenes().Register(1, "Arena", [](engine::Scene& scene) { content::BuildSceneServices(scene); });
    local.LoadSceneNow(0);
    local.ActiveScene()
        .Find(content::ObjectNames::ARENA_BUTTON)
        ->GetComponent<LevelSelectionButton>()
        ->StartWaitingForLoad();
    // Longer than the 3.5 seconds within which an accepted form is completed in the test above.
    local.RunSeconds(5);
    EXPECT_EQ(local.Scenes().ActiveSceneIndex(), c.loads ? 1 : 0);
    // HasKey separates "answered no" from "never answered"; ConsentAccepted() is false for both.
    EXPECT_EQ(local.Store().HasKey(SaveData::CONSENT_ACCEPTED_KEY), c.loads || c.storesFalse);
    EXPECT_EQ(SaveData::ConsentAccepted(), c.loads);
    EXPECT_EQ(!s.log->Errors().empty(), c.logsError);
  }
}

TEST_F(StartUpFixture, LaterStartStoresWholeDaysSinceTheFirstStart) {
  Install(ConsentAnswer::Obtained, At("2024-05-04T13:00:00.0000000+00:00"));
  // Set before the load, because start-up reads the date while the scene loads. The difference is
  // 71 hours, or 2.96 days, and must be cut down to 2, not rounded to 3.
  app.Store().SetString(SaveData::REGISTRATION_DATE_KEY, "2024-05-01T14:00:00.0000000+00:00");  // 2 d 23 h earlier
  app.LoadSceneNow(0);
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(app.Store().GetInt(SaveData::DAYS_SINCE_REGISTRATION_KEY, -1), 2);
  EXPECT_EQ(app.Store().GetString(SaveData::REGISTRATION_DATE_KEY), "2024-05-01T14:00:00.0000000+00:00");
  app.RunSeconds(0.1);
  // Index 1, because game_start is reported first.
  EXPECT_EQ(std::get<int>(services.analytics->Received().at(1).parameters.at(0).second), 2)
      << "main_menu days_since_reg";
}

TEST_F(StartUpFixture, RegisteredInOneTimeZoneAndStartedInAnotherCountsRealDays) {
  // 23:30 at UTC+3 is 20:30 UTC; 2 days later at 17:00 UTC-5 is 22:00 UTC: 2 d 1.5 h.
  Install(ConsentAnswer::Obtained, At("2024-05-03T17:00:00.0000000-05:00"));
  app.Store().SetString(SaveData::REGISTRATION_DATE_KEY, "2024-05-01T23:30:00.0000000+03:00");
  app.LoadSceneNow(0);
  // Subtracting the local clock readings without their offsets would give 41.5 hours and so only 1
  // day.
  EXPECT_EQ(SaveData::DaysSinceRegistration(), 2);
}

TEST_F(StartUpFixture, RegistrationDaysAreNeverNegativeAndABadDateStartsAgainToday) {
  struct Case {
    const char* name;
    const char* stored;
    const char* expectedDate;
    int expectedDays;
  };
  const char* today = "2024-05-04T13:00:00.0000000+00:00";
  // A date that cannot be read is replaced by today. A readable date in the future is kept as it
  // is, and only the resulting -3 days is raised to 0.
  const Case cases[] = {
      {"empty", "", today, 0},
      {"unreadable", "last tuesday", today, 0},
      {"clock set back three days", "2024-05-07T13:00:00.0000000+00:00", "2024-05-07T13:00:00.0000000+00:00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application local;
    engine::SimulatedServices::Settings settings;
    settings.consent.answer = ConsentAnswer::Obtained;
    settings.now = At(today);
    auto localServices = engine::SimulatedServices::Install(local, settings);
    local.Scenes().Register(0, "MainMenu", [](engine::Scene& scene) {
      content::BuildMainCamera(scene, {0, 3, -8}, {0, 1, 0});
      content::BuildSceneServices(scene);
      content::BuildLevelButtons(scene);
      content::BuildStartUpObject(scene);
    });
    local.Store().SetString(SaveData::REGISTRATION_DATE_KEY, c.stored);
    // A leftover count that must not survive: the 0 expected below has to come from start-up
    // replacing or clearing this 5.
    SaveData::SetDaysSinceRegistration(5);
    local.LoadSceneNow(0);
    EXPECT_EQ(local.Store().GetString(SaveData::REGISTRATION_DATE_KEY), c.expectedDate);
    EXPECT_EQ(SaveData::DaysSinceRegistration(), c.expectedDays);
  }
}

TEST_F(StartUpFixture, ReturningToTheMenuWakesTheNewButtonsAndStartsNothingAgain) {
  Install(ConsentAnswer::Obtained);
  app.LoadSceneNow(0);
  app.RunSeconds(2.0);
  // The reload below takes the path for a social network that is already up; the next test covers
  // the other one.
  ASSERT_TRUE(services.social->IsInitialized());
  const std::string registration = app.Store().GetString(SaveData::REGISTRATION_DATE_KEY);
  Button(content::ObjectNames::ARENA_BUTTON).StartWaitingForLoad();
  app.RunFrames(2);
  ASSERT_EQ(app.Scenes().ActiveSceneIndex(), 1);
  const int activations = services.social->Activations();
  int restarts = 0;
  // From here on the list holds only what the second visit to the menu causes.
  calls.clear();
  app.LoadSceneNow(0);
  // This button was not tapped, so its load request comes from start-up code. It is checked before
  // a frame runs, hence "at once".
  EXPECT_TRUE(Button(content::ObjectNames::TIMER_BUTTON).IsLoadRequested()) << "woken at once";
  EXPECT_EQ(services.social->Activations(), activations + 1);
  EXPECT_EQ(StartUpObjects(), 1) << "the copy removed itself";
  // Gives a wrongly started service time to show up in the calls before they are counted.
  app.RunSeconds(1.0);
  for (const auto& c : calls)
    if (c == "ads.Initialize" || c == "social.Initialize" || c == "consent.RequestConsentInfoUpdate" ||
        c == "attribution.Start")
      ++restarts;
  EXPECT_EQ(restarts, 0) << "no service is started again";
  EXPECT_EQ(app.Store().GetString(SaveData::REGISTRATION_DATE_KEY), registration);
  EXPECT_EQ(Reported("game_start"), 1);
}

TEST_F(StartUpFixture, CopyBeforeTheSocialNetworkIsUpOnlyWakesItsButtonsThroughTheConsentCheck) {
  // With 1000 seconds the social network stays down for the whole test, so the copy cannot rely on
  // it being ready.
  Install(ConsentAnswer::Obtained, std::nullopt, 1000.0);
  // Consent is already stored, so the copy can wake its buttons without waiting for the consent
  // service.
  SaveData::SetConsentAccepted(true);
  app.LoadSceneNow(0);
  app.RunFrames(2);
  calls.clear();
  app.LoadSceneNow(0);
  EXPECT_TRUE(Button(content::ObjectNames::DEATHMATCH_BUTTON).IsLoadRequested());
  EXPECT_TRUE(calls.empty()) << "the copy started nothing: " << (calls.empty() ? "" : calls[0]);
  EXPECT_EQ(StartUpObjects(), 1);
  // The first start reported game_start within a frame, so two frames are enough to expose a
  // second report from the copy.
  app.RunFrames(2);
  EXPECT_EQ(Reported("game_start"), 1);
}

TEST_F(StartUpFixture, CopyWhileConsentIsAwaitedHandsItsButtonsToTheSurvivor) {
  Install(ConsentAnswer::FormAccept, std::nullopt, 1000.0);
  app.LoadSceneNow(0);
  // The second load replaces the menu while the survivor still waits for the form, so the buttons
  // it first knew are gone. The tap goes to a new button, which must load the arena once consent
  // arrives.
  app.LoadSceneNow(0);
  Button(content::ObjectNames::ARENA_BUTTON).StartWaitingForLoad();
  app.RunSeconds(4.0);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(StartUpFixture, ResumingInALevelReportsAnActivationAndInTheMenuNothing) {
  Install(ConsentAnswer::Obtained);
  app.LoadSceneNow(0);
  app.RunSeconds(2.0);
  const int activations = services.social->Activations();
  // Pausing and resuming in the menu must leave the count alone; the same pair in the arena adds
  // exactly one.
  app.SetPaused(true);
  app.SetPaused(false);
  EXPECT_EQ(services.social->Activations(), activations);
  Button(content::ObjectNames::ARENA_BUTTON).StartWaitingForLoad();
  app.RunFrames(2);
  ASSERT_EQ(app.Scenes().ActiveSceneIndex(), 1);
  app.SetPaused(true);
  app.SetPaused(false);
  EXPECT_EQ(services.social->Activations(), activations + 1);
}

// The ad service may become ready before or after the first level opens; either way the level
// ends up with its banner on screen.
class BannerAtStartUp : public StartUpFixture, public ::testing::WithParamInterface<double> {};

TEST_P(BannerAtStartUp, FirstLevelShowsTheBannerOnceTheAdServiceIsReady) {
  const double adsSeconds = GetParam();
  Install(ConsentAnswer::Obtained, std::nullopt, 0.8, adsSeconds);
  app.LoadSceneNow(0);
  Button(content::ObjectNames::ARENA_BUTTON).StartWaitingForLoad();
  // Steps one frame at a time to catch the moment the level opens. The limit of 600 frames makes a
  // level that never opens fail at the assertion below instead of hanging.
  for (int frame = 0; frame < 600 && app.Scenes().ActiveSceneIndex() != 1; ++frame) app.RunFrames(1);
  ASSERT_EQ(app.Scenes().ActiveSceneIndex(), 1);
  const double levelOpenedAt = app.GetTime().UnscaledTime();
  // Confirms that the parameter really produced the intended order: ready before the level opened,
  // or still starting.
  EXPECT_EQ(services.ads->IsInitialized(), adsSeconds < levelOpenedAt);
  // Waits the full delay again plus two seconds, so the slow service is ready too.
  app.RunSeconds(adsSeconds + 2.0);
  ASSERT_TRUE(services.ads->IsInitialized());
  EXPECT_TRUE(services.ads->IsBannerShown(AdManager::BANNER_ID));
  EXPECT_GE(Count("ads.ShowBanner"), 1);
}

// 0.1 puts the ad service ahead of the level and 4.0 puts it behind.
INSTANTIATE_TEST_SUITE_P(AdServiceLatency, BannerAtStartUp, ::testing::Values(0.1, 4.0));

}  // namespace
