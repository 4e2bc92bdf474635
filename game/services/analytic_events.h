#pragma once
#include <string>

// The game's moments as named analytics events with their parameters, reported to the
// event-analytics service. Names and keys are the wire contract with that service.
class AnalyticEvents {
 public:
  static constexpr const char* GAME_START_EVENT = "game_start";
  static constexpr const char* MAIN_MENU_EVENT = "main_menu";
  static constexpr const char* LEVEL_START_EVENT = "level_start";
  static constexpr const char* PLAYER_DEAD_EVENT = "player_dead";
  static constexpr const char* RV_STARTED_EVENT = "rv_started";
  static constexpr const char* RV_COMPLETED_EVENT = "rv_completed";
  static constexpr const char* INT_STARTED_EVENT = "int_started";
  static constexpr const char* INT_COMPLETED_EVENT = "int_completed";
  static constexpr const char* FAKE_INT_STARTED_EVENT = "fake_int_started";
  static constexpr const char* FAKE_INT_COMPLETED_EVENT = "fake_int_completed";

  static constexpr const char* COUNT = "count";
  static constexpr const char* DAY_SINCE_REGISTRATION = "days_since_reg";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TIME_SPENT = "time_spent";
  static constexpr const char* PLACEMENT = "placement";

  // "count" is the stored session count, read here.
  static void GameStart();
  static void MainMenuOpened(int daysSinceRegistration);
  // Also asks the service to send its buffered events now.
  static void LevelStarted(int levelNumber, int daysSinceRegistration);
  // `timeSpent`: whole seconds of game time since the scene was loaded.
  static void PlayerDead(int levelNumber, int timeSpent, int daysSinceRegistration);
  static void RewardAdStarted(int daysSinceRegistration, const std::string& placement);
  static void RewardAdCompleted(int daysSinceRegistration, const std::string& placement);
  static void InterstitialAdStarted(int daysSinceRegistration);
  static void InterstitialAdCompleted(int daysSinceRegistration);
  static void FakeInterstitialAdStarted(int daysSinceRegistration, const std::string& placement);
  static void FakeInterstitialAdCompleted(int daysSinceRegistration, const std::string& placement);
};
