// A person at a desktop window closes advertisements and answers the consent form themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"

namespace {

using engine::ServiceRecord;

constexpr const char* UNIT = "unit";

// Simulated services with a rewarded advertisement ready and a person at the screen.
struct PersonAds {
  // Brings the service to a loaded advertisement. Each 0.3 s run outlasts the 0.1 s latency before
  // it, and loading has to follow initialisation.
  PersonAds() {
    engine::SimulatedServices::Settings settings;
    settings.ads.initializeSeconds = 0.1;
    settings.ads.loadSeconds = 0.1;
    settings.ads.displaySeconds = 2.0;
    services = engine::SimulatedServices::Install(app, settings);
    // Only Callback records are kept, so records of other kinds cannot disturb the compared lists.
    // The listener holds this, so a PersonAds has to stay where it was built.
    services.ads->OnRecord.AddListener([this](const ServiceRecord& r) {
      if (r.kind == ServiceRecord::Kind::Callback) callbacks.push_back(r.name);
    });
    services.ads->SetPersonViewer(true);
    services.ads->Initialize();
    app.RunSeconds(0.3);
    services.ads->LoadRewardedAd(UNIT);
    app.RunSeconds(0.3);
    EXPECT_TRUE(services.ads->IsRewardedAdReady(UNIT));
    // Drops what initialisation and loading reported, leaving the tests only the callbacks of the
    // show itself.
    callbacks.clear();
  }

  // Declared before services, so it is destroyed after them: they were installed on it.
  engine::Application app;
  engine::SimulatedServices services;
  std::vector<std::string> callbacks;
};

// With a person at the screen the 2 s display time does not end the show; only EndShowByPerson
// does. The reward belongs to the close, not to the display, and comes before Hidden.
TEST(PersonAdViewer, AdStaysOnScreenUntilThePersonClosesIt) {
  struct Case {
    const char* name;
    bool watched;
    std::vector<std::string> afterClose;
  };
  const Case cases[] = {
      {"watched to the end", true, {"RewardedAdReceivedReward", "RewardedAdHidden"}},
      {"closed early", false, {"RewardedAdHidden"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PersonAds run;
    auto& services = run.services;
    auto& app = run.app;
    auto& callbacks = run.callbacks;
    services.ads->ShowRewardedAd(UNIT, "place");
    app.RunSeconds(10);  // far beyond the display time: the person has not closed it
    EXPECT_TRUE(services.ads->IsWaitingForPerson());
    EXPECT_TRUE(services.ads->IsPersonShowRewarded());
    EXPECT_TRUE(services.ads->IsShowingFullScreen());
    EXPECT_EQ(callbacks, (std::vector<std::string>{"RewardedAdDisplayed", "RewardedAdRevenuePaid"}));
    callbacks.clear();
    // The flag says whether the person watched to the end: true gives the reward and then Hidden,
    // false gives Hidden alone. The waiting state ends within this call, but the callbacks are
    // compared only after two frames.
    services.ads->EndShowByPerson(c.watched);
    EXPECT_FALSE(services.ads->IsWaitingForPerson());
    app.RunFrames(2);
    EXPECT_EQ(callbacks, c.afterClose);
    EXPECT_FALSE(services.ads->IsShowingFullScreen());
    // Passing true makes a wrongly accepted second close visible, since it would add another
    // reward to the list.
    services.ads->EndShowByPerson(true);  // nothing is on screen: nothing happens
    app.RunFrames(2);
    EXPECT_EQ(callbacks, c.afterClose);
  }
}

// SetNextViewer takes precedence over SetPersonViewer(true), so this show never waits and ends by
// itself.
TEST(PersonAdViewer, AViewerSetForTheNextAdWinsOverThePerson) {
  PersonAds run;
  auto& services = run.services;
  auto& callbacks = run.callbacks;
  services.ads->SetNextViewer(engine::AdViewer::CloseEarly);
  services.ads->ShowRewardedAd(UNIT, "place");
  EXPECT_FALSE(services.ads->IsWaitingForPerson());
  // 1.5 s is shorter than the 2 s display time, so Hidden can be in the list only because the
  // viewer closed early.
  run.app.RunSeconds(1.5);
  EXPECT_EQ(callbacks, (std::vector<std::string>{"RewardedAdDisplayed", "RewardedAdRevenuePaid", "RewardedAdHidden"}));
}

// Covers both answers a person can give: accepting moves the status to Obtained, declining leaves
// it at Required. The configured answer is the opposite of the person's each time, so a service
// that followed the setting would end in the wrong status.
TEST(PersonConsent, TheFormWaitsForThePersonsAnswer) {
  struct Case {
    bool accepted;
    engine::ConsentStatus after;
  };
  for (const Case c : {Case{true, engine::ConsentStatus::Obtained}, Case{false, engine::ConsentStatus::Required}}) {
    SCOPED_TRACE(c.accepted ? "accept" : "decline");
    engine::Application app;
    engine::SimulatedServices::Settings settings;
    // The answer only makes the form needed; the person decides.
    settings.consent.answer = c.accepted ? engine::ConsentAnswer::FormDecline : engine::ConsentAnswer::FormAccept;
    auto services = engine::SimulatedServices::Install(app, settings);
    services.consent->SetPersonAnswers(true);
    int dismissed = 0;
    engine::IConsent& consent = *services.consent;
    // The form is requested inside the update's callback, because whether it is needed is known
    // only once the update has answered.
    consent.RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>&) {
      consent.LoadAndShowConsentFormIfRequired([&](const std::optional<engine::ConsentError>& e) {
        EXPECT_FALSE(e.has_value());
        ++dismissed;
      });
    });
    // Long enough for the update to answer and for an unattended form to have closed; the form
    // must still be up and its handler not yet called.
    app.RunSeconds(10);
    EXPECT_TRUE(services.consent->IsFormWaitingForPerson());
    EXPECT_EQ(services.consent->FormsShown(), 1);
    EXPECT_EQ(dismissed, 0);
    services.consent->AnswerFormByPerson(c.accepted);
    // Gives the answer two frames to reach the dismissal handler, which must run exactly once.
    app.RunFrames(2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(consent.Status(), c.after);
    EXPECT_FALSE(services.consent->IsFormWaitingForPerson());
  }
}

// The counterpart without SetPersonAnswers: the form closes after formSeconds and the configured
// answer decides the status.
TEST(SimulatedConsentForm, ShowsForItsTimeWhenNobodyIsAtTheScreen) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.consent.answer = engine::ConsentAnswer::FormAccept;
  auto services = engine::SimulatedServices::Install(app, settings);
  engine::IConsent& consent = *services.consent;
  int dismissed = 0;
  consent.RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>&) {
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<engine::ConsentError>&) { ++dismissed; });
  });
  // One second has to be past the update latency but still within the form's display time, both
  // left at their defaults here.
  app.RunSeconds(1);
  EXPECT_EQ(services.consent->FormsShown(), 1);
  EXPECT_TRUE(services.consent->IsFormShowing());
  EXPECT_FALSE(services.consent->IsFormWaitingForPerson());
  // Reads the display time from the settings, so the wait follows a changed default; the extra
  // second leaves room for the callback's frame.
  app.RunSeconds(settings.consent.formSeconds + 1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(services.consent->IsFormShowing());
  EXPECT_EQ(consent.Status(), engine::ConsentStatus::Obtained);
}

}  // namespace
