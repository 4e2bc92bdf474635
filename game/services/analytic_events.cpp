/*
 * Turns each game moment into one named event and hands it to the event-analytics service, which
 * is looked up anew for every report. Nothing is kept between calls, so an event reported while
 * there is no service is lost, not queued here.
 */
#include "game/services/analytic_events.h"

#include "engine/core/application.h"
#include "engine/services/event_analytics.h"
#include "game/core/save_data.h"

namespace {

engine::IEventAnalytics* Service() { return engine::Application::Current().Service<engine::IEventAnalytics>(); }

// Reports are fire and forget: without a service there is nobody to tell.
void Report(const char* name, const engine::AnalyticsParameters& parameters) {
  if (auto* analytics = Service()) analytics->ReportEvent(name, parameters);
}

}  // namespace

// Reads the stored count at the moment of the call, so the caller has to raise it afterwards: with
// 4 stored, this reports 4 although the fifth session is running.
void AnalyticEvents::GameStart() { Report(GAME_START_EVENT, {{COUNT, Kelvane::Core::SaveData::SessionCount()}}); }

void AnalyticEvents::MainMenuOpened(int days) { Report(MAIN_MENU_EVENT, {{DAY_SINCE_REGISTRATION, days}}); }

void AnalyticEvents::LevelStarted(int levelNumber, int days) {
  Report(LEVEL_START_EVENT, {{LEVEL, levelNumber}, {DAY_SINCE_REGISTRATION, days}});
  // Comes after the report, so that the level start itself is among the events sent.
  if (auto* analytics = Service()) analytics->SendBufferedEvents();
}

void AnalyticEvents::PlayerDead(int levelNumber, int timeSpent, int days) {
  Report(PLAYER_DEAD_EVENT, {{LEVEL, levelNumber}, {TIME_SPENT, timeSpent}, {DAY_SINCE_REGISTRATION, days}});
}

void AnalyticEvents::RewardAdStarted(int days, const std::string& placement) {
  Report(RV_STARTED_EVENT, {{DAY_SINCE_REGISTRATION, days}, {PLACEMENT, placement}});
}

void AnalyticEvents::RewardAdCompleted(int days, const std::string& placement) {
  Report(RV_COMPLETED_EVENT, {{DAY_SINCE_REGISTRATION, days}, {PLACEMENT, placement}});
}

void AnalyticEvents::InterstitialAdStarted(int days) { Report(INT_STARTED_EVENT, {{DAY_SINCE_REGISTRATION, days}}); }

void AnalyticEvents::InterstitialAdCompleted(int days) {
  Report(INT_COMPLETED_EVENT, {{DAY_SINCE_REGISTRATION, days}});
}

// Carries a placement, unlike the ordinary interstitial event, because this interstitial stands in
// for a rewarded request.
void AnalyticEvents::FakeInterstitialAdStarted(int days, const std::string& placement) {
  Report(FAKE_INT_STARTED_EVENT, {{DAY_SINCE_REGISTRATION, days}, {PLACEMENT, placement}});
}

void AnalyticEvents::FakeInterstitialAdCompleted(int days, const std::string& placement) {
  Report(FAKE_INT_COMPLETED_EVENT, {{DAY_SINCE_REGISTRATION, days}, {PLACEMENT, placement}});
}
