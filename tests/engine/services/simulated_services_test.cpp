/*
 * Checks the simulated consent, analytics, social network, attribution and clock services on an
 * application. Tests that change a service's behaviour fill in Settings before Install, then let
 * latencies pass with RunSeconds and look at callbacks, counters and statuses. Services are
 * reached through the struct Install returns or through the application itself, as game code would
 * do. Each test has its own application, so nothing carries over between them.
 */
#include "engine/services/simulated_services.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"

namespace {

using engine::ConsentAnswer;
using engine::ConsentStatus;

// What one consent flow left behind. A status still at Unknown can also mean that its callback
// never ran.
struct ConsentRun {
  std::optional<engine::ConsentError> updateError;
  std::optional<engine::ConsentError> formError;
  ConsentStatus afterUpdate = ConsentStatus::Unknown;
  ConsentStatus afterForm = ConsentStatus::Unknown;
  int formsShown = 0;
};

// Plays the whole flow for one answer: update, then the form if the update succeeded. The
// callbacks write into a local by reference, so the frames that deliver them must run before this
// returns.
ConsentRun RunConsent(ConsentAnswer answer) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.consent.answer = answer;
  auto services = engine::SimulatedServices::Install(app, settings);
  ConsentRun run;
  // Taken from the application instead of the returned struct, which also proves that Install
  // registered the service.
  engine::IConsent& consent = *app.Service<engine::IConsent>();
  consent.RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>& error) {
    run.updateError = error;
    run.afterUpdate = consent.Status();
    // After a failed update the form is never asked for, so formError stays empty and the Error
    // row expects no form failure.
    if (error) return;
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<engine::ConsentError>& e) {
      run.formError = e;
      run.afterForm = consent.Status();
    });
  });
  // Has to outlast the update latency and the form's display time together, both at their
  // defaults.
  app.RunSeconds(5);
  run.formsShown = services.consent->FormsShown();
  return run;
}

// The form callback also runs when no form is needed: Obtained and NotRequired pass through it
// with no form shown and no error. Declining is not an error either; it leaves the status at
// Required. FormError reports an error and does not count as a shown form.
TEST(SimulatedConsent, EachAnswerGivesItsStatusesAndErrors) {
  struct Case {
    ConsentAnswer answer;
    bool updateFails;
    ConsentStatus afterUpdate;
    bool formFails;
    ConsentStatus afterForm;
    int formsShown;
  };
  const Case cases[] = {
      {ConsentAnswer::Obtained, false, ConsentStatus::Obtained, false, ConsentStatus::Obtained, 0},
      {ConsentAnswer::NotRequired, false, ConsentStatus::NotRequired, false, ConsentStatus::NotRequired, 0},
      {ConsentAnswer::FormAccept, false, ConsentStatus::Required, false, ConsentStatus::Obtained, 1},
      {ConsentAnswer::FormDecline, false, ConsentStatus::Required, false, ConsentStatus::Required, 1},
      {ConsentAnswer::FormError, false, ConsentStatus::Required, true, ConsentStatus::Required, 0},
      {ConsentAnswer::Error, true, ConsentStatus::Unknown, false, ConsentStatus::Unknown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::ConsentAnswerName(c.answer));
    ConsentRun run = RunConsent(c.answer);
    EXPECT_EQ(run.updateError.has_value(), c.updateFails);
    EXPECT_EQ(run.afterUpdate, c.afterUpdate);
    EXPECT_EQ(run.formError.has_value(), c.formFails);
    if (!c.updateFails) { EXPECT_EQ(run.afterForm, c.afterForm); }
    EXPECT_EQ(run.formsShown, c.formsShown);
  }
}

TEST(SimulatedConsent, AnswerNamesReadBack) {
  for (auto a : {ConsentAnswer::Obtained, ConsentAnswer::NotRequired, ConsentAnswer::FormAccept,
                 ConsentAnswer::FormDecline, ConsentAnswer::FormError, ConsentAnswer::Error})
    EXPECT_EQ(engine::ConsentAnswerFromName(engine::ConsentAnswerName(a)), a);
  // This spelling has to be understood as well, while an unknown name gives an empty result
  // instead of a default answer.
  EXPECT_EQ(engine::ConsentAnswerFromName("form-declined"), ConsentAnswer::FormDecline);
  EXPECT_FALSE(engine::ConsentAnswerFromName("maybe"));
}

// Covers the three ways buffered events leave: on request, when batchSize is reached, and when
// sendIntervalSeconds has passed.
TEST(SimulatedEventAnalytics, BuffersUntilFullScheduledOrAsked) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.analytics.batchSize = 3;
  settings.analytics.sendIntervalSeconds = 10;
  auto services = engine::SimulatedServices::Install(app, settings);
  auto& analytics = *services.analytics;
  analytics.ReportEvent("a", {{"count", 1}, {"placement", std::string("x")}});
  analytics.ReportEvent("b", {});
  // Two events are below the batch size of three, so they wait until they are asked for.
  EXPECT_EQ(analytics.Buffered(), 2u);
  analytics.SendBufferedEvents();
  EXPECT_EQ(analytics.Sent(), 2u);
  analytics.ReportEvent("c", {});
  analytics.ReportEvent("d", {});
  // The third event fills the buffer and sends it without a frame being run: 2 + 3 = 5 sent.
  analytics.ReportEvent("e", {});
  EXPECT_EQ(analytics.Sent(), 5u) << "a full buffer goes at once";
  analytics.ReportEvent("f", {});
  // Event f is alone in the buffer: it still waits at 9.5 s and has gone at 10.5 s, either side of
  // the 10 s interval.
  app.RunSeconds(9.5);
  EXPECT_EQ(analytics.Buffered(), 1u);
  app.RunSeconds(1.0);
  EXPECT_EQ(analytics.Buffered(), 0u) << "the oldest event waited the send interval";
  ASSERT_EQ(analytics.Received().size(), 6u);
  // Parameters keep the order in which they were given, so placement is second after count.
  EXPECT_EQ(analytics.Received()[0].parameters[1].first, "placement");
}

TEST(SimulatedSocialNetwork, InitialisesOnceAndCompletesEveryCaller) {
  engine::Application app;
  auto services = engine::SimulatedServices::Install(app);
  int completions = 0;
  services.social->Initialize([&] { ++completions; });
  // Made while the first call is still pending. It must neither be lost nor complete early; both
  // callers are answered after the latency.
  services.social->Initialize([&] { ++completions; });
  EXPECT_FALSE(services.social->IsInitialized());
  app.RunSeconds(1.0);
  EXPECT_TRUE(services.social->IsInitialized());
  EXPECT_EQ(completions, 2);
  // An activation and a logged event are kept apart: ActivateApp raises the count but adds nothing
  // to AppEvents, which holds only the event logged next.
  services.social->ActivateApp();
  services.social->LogAppEvent(engine::ISocialNetwork::ACTIVATED_APP_EVENT);
  EXPECT_EQ(services.social->Activations(), 1);
  EXPECT_EQ(services.social->AppEvents(), (std::vector<std::string>{"activated_app"}));
}

// The configured code is passed to both response events, so a refusal such as 403 can be tried
// without a network.
TEST(SimulatedAttribution, AnswersStartAndRevenueWithTheStatusCode) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.attribution.statusCode = 403;
  auto services = engine::SimulatedServices::Install(app, settings);
  auto& attribution = *services.attribution;
  std::vector<int> requests, inApp;
  attribution.OnRequestResponse.AddListener([&](int code) { requests.push_back(code); });
  attribution.OnInAppResponse.AddListener([&](int code) { inApp.push_back(code); });
  // Logged before InitSdk and Start, so it gets no answer later either; only the second revenue
  // call appears in inApp.
  attribution.LogAdRevenue({"net", "mediation", "USD", 0.5}, {});
  attribution.InitSdk("key", "app", nullptr);
  attribution.Start();
  attribution.LogAdRevenue({"net", "mediation", "USD", 0.5}, {{"countryCode", "US"}});
  app.RunSeconds(1.0);
  EXPECT_EQ(requests, (std::vector<int>{403}));
  EXPECT_EQ(inApp, (std::vector<int>{403})) << "revenue logged before the start is not answered";
}

TEST(SimulatedLocalClock, RunsOnWithRealTimeFromItsStart) {
  engine::Application app;
  auto start = *engine::DateTime::TryParseRoundTrip("2024-05-01T14:03:07.0000000+03:00");
  engine::SimulatedServices::Settings settings;
  settings.now = start;
  auto services = engine::SimulatedServices::Install(app, settings);
  // Stops game time, so the two seconds can come only from real time.
  app.GetTime().SetTimeScale(0);
  app.RunSeconds(2.0);
  engine::DateTime now = engine::ILocalClock::Of(app).Now();
  EXPECT_EQ(now.OffsetMinutes(), 180);
  // Ticks are turned into seconds before comparing; the millisecond of tolerance absorbs rounding
  // in the summed frame times.
  EXPECT_NEAR(static_cast<double>(now.TicksSince(start)) / engine::DateTime::TICKS_PER_SECOND, 2.0, 1e-3);
}

// Nothing is installed and no frame has run, so Of has to supply a clock that still reads exactly
// its start.
TEST(SimulatedLocalClock, DefaultsToAFixedDocumentedInstant) {
  engine::Application app;
  EXPECT_EQ(engine::ILocalClock::Of(app).Now().ToRoundTrip(), engine::SimulatedLocalClock::DEFAULT_START);
}

}  // namespace
