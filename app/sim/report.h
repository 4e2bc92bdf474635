#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/trace.h"

namespace sim {

// What a run came to, read back from its trace lines alone. Every list has a fixed order
// (count descending, then name) so two runs with the same seed print the same report.
struct MatchReport {
  struct Fighter {
    std::string name;
    int kills = 0;
    int deaths = 0;
    std::string kind;  // "player", "bot", "enemy" or "other", from the lines that name it
  };
  // The run's own settings, from its `sim_start` line.
  struct Run {
    int scene = 0;
    uint64_t seed = 0;
    std::optional<double> seconds;  // none: until stopped
    int fps = 0;
  };
  // An advertisement asked for (started) and watched to its reward (completed) at one placement.
  struct Placement {
    std::string placement;
    int asked = 0;
    int granted = 0;
  };
  struct Count {
    std::string name;
    int count = 0;
  };
  // Show calls made to the ad service at one placement.
  struct AdsShown {
    std::string placement;
    int rewarded = 0;
    int interstitial = 0;
  };
  struct Capture {
    std::string flag;
    std::string team;
    int count = 0;
  };
  struct Payout {
    std::string flag;
    int count = 0;
    int64_t amount = 0;
  };
  // One stay in a level, from its `scene_load` line to the next one (or the end of the trace).
  struct LevelVisit {
    int scene = 0;
    std::string name;
    double from = 0;     // game time of the load
    double seconds = 0;  // game time spent there
    int kills = 0;       // by the player ("You")
    int deaths = 0;      // of the player
    int64_t money = 0;   // `money` lines' `paid`
  };
  struct BoardRow {
    std::string name;
    int place = 0;
    int kills = 0;
    int64_t money = 0;
    bool player = false;
  };

  std::vector<Fighter> fighters;             // from `kill` lines: kills descending, then name
  int playerDeaths = 0;                      // `player_died` lines
  int64_t moneyEarned = 0;                   // sum of `money` lines' `paid`
  std::optional<int64_t> storedMoney;        // the last stored "Current_Money"
  std::vector<Placement> rewards;            // rv_started / rv_completed
  std::vector<Placement> fakeInterstitials;  // fake_int_started / fake_int_completed
  std::vector<Count> analytics;              // analytics events by name
  std::vector<AdsShown> adsShown;            // ShowRewardedAd / ShowInterstitial calls
  std::vector<Capture> captures;
  std::vector<Payout> payouts;
  std::vector<BoardRow> finalBoard;  // the rows of the last `leaderboard` line with reason "end", in board order
  int mostClones = 0;
  int mostDrones = 0;
  std::optional<Run> run;
  double gameSeconds = 0;  // `sim_end`
  // Game seconds from the first level's load to the player's first kill; none without a kill.
  std::optional<double> firstKillSeconds;
  // Every other figure is a total over the whole run, all levels together; these split it by level.
  std::vector<LevelVisit> levels;  // in the order played; the main menu is left out

  bool Empty() const;
};

// Builds the report a line at a time, as the trace is written, so no run keeps its lines.
class ReportBuilder {
 public:
  ReportBuilder();
  ~ReportBuilder();
  ReportBuilder(ReportBuilder&&) noexcept;
  ReportBuilder& operator=(ReportBuilder&&) noexcept;
  void Add(const Json& line);
  // The report of every line added so far.
  MatchReport Build() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
};

MatchReport BuildReport(const std::vector<Json>& lines);
// A compact text block, one section per kind of figure; empty sections are left out.
void PrintReport(const MatchReport& report, std::ostream& out);
Json ReportJson(const MatchReport& report);

}  // namespace sim
