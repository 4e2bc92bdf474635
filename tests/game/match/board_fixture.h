#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/match/leaderboard_boards.h"
#include "content/match/timed_level.h"
#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/level_timer.h"
#include "game/match/leaderboard.h"
#include "game/match/leaderboard_string.h"
#include "game/match/leaderboard_string_view.h"
#include "game/player/player_input.h"

namespace board_tests {

using content::LeaderboardEntry;
using Kelvane::Leaderboard;
using Kelvane::LeaderboardString;

inline std::vector<LeaderboardEntry> Entries(std::initializer_list<const char*> bots, bool withPlayer = true) {
  std::vector<LeaderboardEntry> entries;
  for (const char* name : bots) entries.push_back({name, engine::Color32{200, 40, 40}, false});
  if (withPlayer) entries.push_back({"You", engine::Color32{255, 214, 0}, true});
  return entries;
}

// A running application with the timed level's interface open in scene `index` (3, the timed
// level, by default): the level timer, the leaderboard with one row per entry and its big board,
// and a player input the end of the level switches off. Counts simulated kills as the board sorts.
class BoardLevel {
 public:
  explicit BoardLevel(std::vector<LeaderboardEntry> entries, float levelTime = 300, int index = 3)
      : _entries(std::move(entries)), _levelTime(levelTime) {
    app.Scenes().Register(index, "TimerLevel", [this](engine::Scene& scene) { Build(scene); });
    app.LoadSceneNow(index);
    input->EnableMoveInput();
    board->OnSorted.AddListener([this] { sortTimes.push_back(app.GetTime().LevelTime()); });
  }

  void RunSeconds(double seconds) { app.RunFrames(static_cast<int>(std::lround(seconds * 60))); }
  // Runs frames while the next frame would not yet reach the next simulated kill.
  void RunUntilSimulatedKillIsDueNextFrame() {
    const double frame = 1.0 / 60;
    while (app.GetTime().LevelTime() + frame <= board->NextTimeToAddKill()) app.RunFrames(1);
  }

  LeaderboardString& Row(const std::string& name) const {
    for (LeaderboardString* row : rows)
      if (row->CharacterName() == name) return *row;
    ADD_FAILURE() << "no row " << name;
    return *rows.front();
  }
  // Kills of the rows that are not the player's.
  int SimulatedKills() const {
    int kills = 0;
    for (const LeaderboardString* row : rows)
      if (!row->IsPlayer()) kills += row->CurrentKillsAmount();
    return kills;
  }
  // Row names in board order.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const LeaderboardString* row : board->Strings()) names.push_back(row->CharacterName());
    return names;
  }
  static std::string Text(const engine::Text* text) { return text ? text->GetText() : "<none>"; }

  engine::Application app;
  content::TimedLevel level;
  Leaderboard* board = nullptr;
  Kelvane::Core::LevelTimer* timer = nullptr;
  Kelvane::Player::PlayerInput* input = nullptr;
  std::vector<LeaderboardString*> rows;  // in the order of the entries
  std::vector<double> sortTimes;

 private:
  void Build(engine::Scene& scene) {
    input = &scene.CreateObject("Player").AddComponent<Kelvane::Player::PlayerInput>();
    level = content::BuildTimedLevel(scene, input, _entries);
    level.timer->SetLevelTime(_levelTime);
    board = level.leaderboard.leaderboard;
    timer = level.timer;
    rows = board->Strings();
  }

  std::vector<LeaderboardEntry> _entries;
  float _levelTime;
};

}  // namespace board_tests
