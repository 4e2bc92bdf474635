#pragma once
// The summary of many seeded matches, from their JSON reports (app/sim/report.h) alone, so that
// reports made anywhere (worker processes, a cluster's job array) combine to the same summary.
#include <string>
#include <vector>

#include "app/sim/trace.h"

namespace balance {

using sim::Json;

// One figure of one match.
struct RunFigures {
  uint64_t seed = 0;
  std::vector<std::pair<std::string, double>> figures;  // metric name, value (absent: not measured)
};

// The figures a designer compares, from one report: kills and deaths per minute by fighter kind,
// money per minute, flags, time to the player's first kill, rewarded-ad requests and grants by
// placement. Per minute of game time spent in levels.
RunFigures FiguresOf(const Json& report);

// Mean, spread (sample standard deviation), least, most and the worst seed (furthest from the
// mean) of every metric, over the reports in seed order; the per-seed values too. False with a
// reason when the reports do not fit together (a seed twice, no run line).
bool Summarize(std::vector<Json> reports, Json& summary, std::string& error);

}  // namespace balance
