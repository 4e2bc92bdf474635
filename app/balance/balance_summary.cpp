/*
 * Reduces match reports to statistics per metric. FiguresOf turns one report into a list of named
 * figures, mostly rates per minute; Summarize collects these lists, sorts them by seed and
 * computes mean, spread, extremes and worst seed for each name. The reading helpers take missing
 * or wrongly typed fields as zero or empty, so a sparse report still gives figures. The metric
 * names made here are what BalancePage searches for.
 */
#include "app/balance/balance_summary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace balance {

namespace {

constexpr double SECONDS_PER_MINUTE = 60;
// The player's team in flag captures.
constexpr const char* PLAYER_TEAM = "yellow";
// Fighter kinds in the order the summary lists them.
constexpr const char* KINDS[] = {"player", "bot", "enemy", "other"};

// Four decimals, so 1.23456 becomes 1.2346. The test for zero turns a negative zero, as from
// -0.00001, into a plain 0.
double Round(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0 : r;
}

double Number(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}

std::string Text(const Json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The empty array is static because a reference is returned; otherwise the result points into `j`,
// which has to outlive it.
const Json& List(const Json& j, const char* key) {
  static const Json EMPTY = Json::array();
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : EMPTY;
}

}  // namespace

RunFigures FiguresOf(const Json& report) {
  RunFigures r;
  if (const auto run = report.find("run"); run != report.end() && run->is_object())
    r.seed = static_cast<uint64_t>(Number(*run, "seed"));
  // Time is counted over the level visits, with the whole game time as the fallback. Visits of 50
  // and 40 seconds make 1.5 minutes, so 6 kills are 4 per minute.
  double levelSeconds = 0;
  for (const auto& visit : List(report, "levels")) levelSeconds += Number(visit, "seconds");
  if (levelSeconds <= 0) levelSeconds = Number(report, "game_seconds");
  const double minutes = levelSeconds / SECONDS_PER_MINUTE;
  // A report without any time gets rates of 0 instead of a division by zero.
  const auto perMinute = [minutes](double count) { return minutes > 0 ? count / minutes : 0.0; };

  std::map<std::string, std::pair<double, double>> byKind;  // kills, deaths
  // Having all kinds in the map from the start gives each run the same metrics and lets count()
  // below recognise a known kind.
  for (const char* kind : KINDS) byKind[kind] = {0, 0};
  for (const auto& f : List(report, "fighters")) {
    std::string kind = Text(f, "kind");
    // Also catches fighters without a kind, whose text is empty.
    if (!byKind.count(kind)) kind = "other";
    byKind[kind].first += Number(f, "kills");
    byKind[kind].second += Number(f, "deaths");
  }
  // Goes through KINDS because the map itself would list the kinds alphabetically.
  for (const char* kind : KINDS)
    r.figures.emplace_back(std::string("kills_per_minute.") + kind, perMinute(byKind[kind].first));
  for (const char* kind : KINDS)
    r.figures.emplace_back(std::string("deaths_per_minute.") + kind, perMinute(byKind[kind].second));
  const auto money = report.find("money");
  r.figures.emplace_back("money_per_minute",
                         perMinute(money != report.end() && money->is_object() ? Number(*money, "earned") : 0));
  double ours = 0, all = 0;
  for (const auto& c : List(report, "flags_captured")) {
    all += Number(c, "count");
    if (Text(c, "team") == PLAYER_TEAM) ours += Number(c, "count");
  }
  r.figures.emplace_back("flags_captured.player_team", ours);
  r.figures.emplace_back("flags_captured.all", all);
  // Left out when there is no number: a 0 would read as a kill at the very start.
  if (const auto first = report.find("first_kill_seconds"); first != report.end() && first->is_number())
    r.figures.emplace_back("first_kill_seconds", first->get<double>());
  for (const auto& p : List(report, "rewards")) {
    r.figures.emplace_back("ad_requests." + Text(p, "placement"), Number(p, "asked"));
    r.figures.emplace_back("ad_grants." + Text(p, "placement"), Number(p, "granted"));
  }
  return r;
}

bool Summarize(std::vector<Json> reports, Json& summary, std::string& error) {
  std::vector<RunFigures> runs;
  std::set<uint64_t> seeds;
  std::optional<double> seconds;
  std::set<int> levels;
  for (const auto& report : reports) {
    const auto run = report.find("run");
    if (run == report.end() || !run->is_object()) return error = "a report without its run (seed, scene)", false;
    RunFigures figures = FiguresOf(report);
    // A seed given twice, say from overlapping folders, would weigh double in the means, so it is
    // an error.
    if (!seeds.insert(figures.seed).second) return error = "seed " + std::to_string(figures.seed) + " twice", false;
    if (run->contains("seconds") && (*run)["seconds"].is_number()) seconds = (*run)["seconds"].get<double>();
    for (const auto& visit : List(report, "levels")) levels.insert(static_cast<int>(Number(visit, "scene")));
    runs.push_back(std::move(figures));
  }
  if (runs.empty()) return error = "no reports", false;
  // With the runs in seed order, neither the order of the metrics nor the lists per seed depend on
  // the order of the reports.
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seed < b.seed; });

  // Every metric any run has, in the order of first appearance over the sorted runs; ad placements
  // a run never asked at count 0 there, a first kill that never came is left out of its mean.
  std::vector<std::string> names;
  std::set<std::string> known;
  for (const auto& r : runs)
    for (const auto& [name, value] : r.figures)
      if (known.insert(name).second) names.push_back(name);
  const auto countsAsZero = [](const std::string& name) { return name != "first_kill_seconds"; };

  Json metrics = Json::array();
  for (const auto& name : names) {
    std::vector<std::pair<uint64_t, double>> values;
    for (const auto& r : runs) {
      auto it = std::find_if(r.figures.begin(), r.figures.end(), [&](const auto& f) { return f.first == name; });
      // If one run of three asked 4 times at a placement, the values are 4, 0 and 0 with a mean of
      // 1.3333. First kills at 10 and 20 seconds in two of three runs give a mean of 15 over 2
      // runs.
      if (it != r.figures.end()) values.emplace_back(r.seed, it->second);
      else if (countsAsZero(name)) values.emplace_back(r.seed, 0.0);
    }
    Json m;
    m["name"] = name;
    m["runs"] = values.size();
    if (values.empty()) {
      metrics.push_back(std::move(m));
      continue;
    }
    double sum = 0;
    for (const auto& v : values) sum += v.second;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (const auto& v : values) squares += (v.second - mean) * (v.second - mean);
    // Divides by n - 1: the values 2, 4 and 6 have squares summing to 8, and the root of 8 / 2 is
    // 2. A single run has no spread, and the test avoids dividing by zero.
    const double spread = values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0;
    auto [least, most] = std::minmax_element(values.begin(), values.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    // The value furthest from the mean, above or below. The small margin stops rounding noise from
    // deciding a tie, so the lower seed wins: with 2, 4 and 6 it is the seed of the 2.
    auto worst = values.begin();
    for (auto it = values.begin(); it != values.end(); ++it)
      if (std::fabs(it->second - mean) > std::fabs(worst->second - mean) + 1e-12) worst = it;
    // Rounding comes last, so the mean and spread are computed from the full values.
    m["mean"] = Round(mean);
    m["spread"] = Round(spread);
    m["min"] = Round(least->second);
    m["max"] = Round(most->second);
    m["worst_seed"] = worst->first;
    Json perSeed = Json::array();
    for (const auto& v : values) perSeed.push_back({{"seed", v.first}, {"value", Round(v.second)}});
    m["values"] = std::move(perSeed);
    metrics.push_back(std::move(m));
  }

  // Written only after every check has passed; on an error the caller's summary stays as it was.
  summary = Json::object();
  summary["levels"] = Json(levels);
  summary["seconds"] = seconds ? Json(*seconds) : Json(nullptr);
  summary["runs"] = runs.size();
  Json seedList = Json::array();
  for (const auto& r : runs) seedList.push_back(r.seed);
  summary["seeds"] = std::move(seedList);
  summary["metrics"] = std::move(metrics);
  return true;
}

}  // namespace balance
