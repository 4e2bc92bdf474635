/*
 * Checks what the reporting functions hand to the simulated analytics service: the event name, the
 * parameter names, their order and their stored type. The functions are static and take no
 * service, so a test has to install the services on an application before an event can arrive
 * anywhere. Received events are flattened to one line of text for comparison, and the number of
 * buffered events shows which call triggers sending.
 */
#include "game/services/analytic_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "game/core/save_data.h"

namespace {

// An int gets its type in front and a string gets quotes, so a count sent as the number 7 reads
// count=(int)7 and one sent as text reads count='7'. A value of another type makes std::get throw,
// which fails the test.
std::string Describe(const engine::SimulatedEventAnalytics::ReportedEvent& e) {
  std::string line = e.name;
  for (const auto& [key, value] : e.parameters) {
    line += " " + key + "=";
    if (const int* i = std::get_if<int>(&value)) line += "(int)" + std::to_string(*i);
    else line += "'" + std::get<std::string>(value) + "'";
  }
  return line;
}

TEST(AnalyticEvents, EachOperationSendsItsNameAndParametersInOrder) {
  struct Case {
    std::function<void()> report;
    const char* expected;
  };
  const Case cases[] = {
      {[] { AnalyticEvents::GameStart(); }, "game_start count=(int)7"},
      {[] { AnalyticEvents::MainMenuOpened(2); }, "main_menu days_since_reg=(int)2"},
      {[] { AnalyticEvents::LevelStarted(3, 2); }, "level_start level=(int)3 days_since_reg=(int)2"},
      {[] { AnalyticEvents::PlayerDead(1, 75, 2); },
       "player_dead level=(int)1 time_spent=(int)75 days_since_reg=(int)2"},
      {[] { AnalyticEvents::RewardAdStarted(2, "drone"); }, "rv_started days_since_reg=(int)2 placement='drone'"},
      {[] { AnalyticEvents::RewardAdCompleted(2, "drone"); }, "rv_completed days_since_reg=(int)2 placement='drone'"},
      {[] { AnalyticEvents::InterstitialAdStarted(2); }, "int_started days_since_reg=(int)2"},
      {[] { AnalyticEvents::InterstitialAdCompleted(2); }, "int_completed days_since_reg=(int)2"},
      {[] { AnalyticEvents::FakeInterstitialAdStarted(2, "x2 money"); },
       "fake_int_started days_since_reg=(int)2 placement='x2 money'"},
      {[] { AnalyticEvents::FakeInterstitialAdCompleted(2, "x2 money"); },
       "fake_int_completed days_since_reg=(int)2 placement='x2 money'"},
  };
  // A new application and new services per case leave exactly one received event, so index 0 is
  // the event of this case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    engine::Application app;
    auto services = engine::SimulatedServices::Install(app);
    // Matters to the game_start case, whose count of 7 is not passed as an argument.
    Kelvane::Core::SaveData::SetSessionCount(7);
    c.report();
    ASSERT_EQ(services.analytics->Received().size(), 1u);
    EXPECT_EQ(Describe(services.analytics->Received()[0]), c.expected);
  }
}

TEST(AnalyticEvents, OnlyLevelStartAsksForBufferedEventsToBeSentAtOnce) {
  engine::Application app;
  auto services = engine::SimulatedServices::Install(app);
  std::vector<std::string> seen;
  services.analytics->OnRecord.AddListener([&](const engine::ServiceRecord& r) { seen.push_back(r.name); });
  AnalyticEvents::GameStart();
  AnalyticEvents::MainMenuOpened(0);
  AnalyticEvents::PlayerDead(1, 3, 0);
  AnalyticEvents::RewardAdStarted(0, "drone");
  // Four events are held back at this point; level_start becomes the fifth and empties the buffer
  // together with them.
  EXPECT_EQ(services.analytics->Buffered(), 4u);
  AnalyticEvents::LevelStarted(1, 0);
  EXPECT_EQ(services.analytics->Buffered(), 0u);
  // The listener hears calls as well as events, so the five event names are followed by the
  // sending call and the resulting batch.
  EXPECT_EQ(seen, (std::vector<std::string>{"game_start", "main_menu", "player_dead", "rv_started", "level_start",
                                            "SendBufferedEvents", "Batch"}));
}

TEST(AnalyticEvents, FreshInstallReportsCountZero) {
  engine::Application app;
  auto services = engine::SimulatedServices::Install(app);
  AnalyticEvents::GameStart();
  // No session count was stored, so the reported value is the default.
  EXPECT_EQ(Describe(services.analytics->Received().at(0)), "game_start count=(int)0");
}

TEST(AnalyticEvents, WithoutAServiceReportingDoesNothing) {
  engine::Application app;
  AnalyticEvents::GameStart();
  AnalyticEvents::LevelStarted(1, 0);
  // Nothing was held back for a service that comes later: it hears only what is reported to it.
  auto services = engine::SimulatedServices::Install(app);
  EXPECT_TRUE(services.analytics->Received().empty());
  EXPECT_EQ(services.analytics->Buffered(), 0u);
  AnalyticEvents::MainMenuOpened(0);
  ASSERT_EQ(services.analytics->Received().size(), 1u);
  EXPECT_EQ(services.analytics->Received().at(0).name, "main_menu");
}

}  // namespace
