// `kelvane balance`: the summary of seeded matches, and its worker processes against a batch
// scheduler's fan-out merged afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/balance/balance_options.h"
#include "app/balance/balance_page.h"
#include "app/balance/balance_summary.h"
#include "content/object_names.h"

namespace {

namespace fs = std::filesystem;
using balance::Json;

// Checks the balance summary on hand-made reports, where the right means can be worked out on
// paper, and then through the real program. Report builds one match's JSON, Summarize folds
// several into a summary, and MetricNamed picks one metric out of it for the assertions. The page
// and option tests need no match to be played. The last test runs the binary two ways over the
// same seeds and uses ReadFile to compare the files they leave.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One match's report with only the varied values as parameters. The bot dies as often as the
// player kills, and money is 100 per kill, so three metrics move together and share one
// calculation in the test below.
Json Report(uint64_t seed, int playerKills, double levelSeconds, std::optional<double> firstKill, int cloneAsks) {
  Json r;
  r["run"] = {{"scene", 0}, {"seed", seed}, {"seconds", 60.0}, {"fps", 60}};
  r["fighters"] = Json::array(
      {{{"name", content::ObjectNames::PLAYER_CHARACTER}, {"kind", "player"}, {"kills", playerKills}, {"deaths", 1}},
       {{"name", "Ruby"}, {"kind", "bot"}, {"kills", 2}, {"deaths", playerKills}}});
  r["money"] = {{"earned", 100 * playerKills}, {"stored", nullptr}};
  r["levels"] = Json::array({{{"scene", 2}, {"seconds", levelSeconds}}});
  r["flags_captured"] = Json::array({{{"flag", "A"}, {"team", "yellow"}, {"count", 1}}});
  r["rewards"] = Json::array();
  // With no asks the list stays present but empty, which is how seed 3 comes to count as a zero.
  if (cloneAsks > 0) r["rewards"].push_back({{"placement", "add Clones"}, {"asked", cloneAsks}, {"granted", 1}});
  // Null stands for a match without a kill by the player, so that it can't be mistaken for a kill
  // at 0 s.
  r["first_kill_seconds"] = firstKill ? Json(*firstKill) : Json(nullptr);
  return r;
}

// Returns a reference into the caller's summary, which must outlive it. A missing name records a
// failure and yields a static null, as a function that returns a value can't use the fatal
// assertions.
const Json& MetricNamed(const Json& summary, const std::string& name) {
  for (const auto& m : summary["metrics"])
    if (m["name"] == name) return m;
  static const Json NONE;
  ADD_FAILURE() << "no metric " << name;
  return NONE;
}

TEST(BalanceSummary, MeansSpreadsAndWorstSeedsOverReportsInSeedOrder) {
  // Given out of order: the summary reads them by seed. 60 s in the level: counts are per minute.
  Json summary;
  std::string error;
  ASSERT_TRUE(balance::Summarize(
      {Report(3, 6, 60, 5.0, 0), Report(1, 2, 60, 10.0, 2), Report(2, 4, 30, std::nullopt, 1)}, summary, error))
      << error;
  EXPECT_EQ(summary["seeds"], Json::array({1, 2, 3}));
  EXPECT_EQ(summary["levels"], Json::array({2}));
  struct Case {
    const char* metric;
    double mean, spread;
    uint64_t worst;
    size_t runs;
  };
  // The spread divides by runs minus one: rates 2, 8 and 6 have mean 5.333 and squared deviations
  // summing to 18.667, and the root of 18.667 / 2 is 3.055. Seed 2's rate uses its 30 s in the
  // level, not the run's 60 s. Flags and ad requests are plain counts: 2, 1 and 0 asks average 1.
  const Case cases[] = {
      {"kills_per_minute.player", (2 + 8 + 6) / 3.0, 3.055, 1, 3},  // seed 2: 4 kills in half a minute
      {"deaths_per_minute.bot", (2 + 8 + 6) / 3.0, 3.055, 1, 3},
      {"money_per_minute", (200 + 800 + 600) / 3.0, 305.505, 1, 3},
      {"flags_captured.player_team", 1, 0, 1, 3},
      {"first_kill_seconds", 7.5, 3.5355, 1, 2},  // seed 2 never killed: left out, not a zero
      {"ad_requests.add Clones", 1, 1, 1, 3},     // seed 3 never asked: a zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metric);
    const Json& m = MetricNamed(summary, c.metric);
    EXPECT_NEAR(m["mean"].get<double>(), c.mean, 1e-3);
    EXPECT_NEAR(m["spread"].get<double>(), c.spread, 1e-3);
    EXPECT_EQ(m["worst_seed"].get<uint64_t>(), c.worst);
    EXPECT_EQ(m["runs"].get<size_t>(), c.runs);
  }
}

TEST(BalanceSummary, RefusesReportsThatDoNotFitTogether) {
  Json summary;
  std::string error;
  // The two reports differ in kills but share a seed, so the seed alone makes them clash.
  EXPECT_FALSE(balance::Summarize({Report(1, 1, 60, 1.0, 0), Report(1, 2, 60, 1.0, 0)}, summary, error));
  EXPECT_NE(error.find("seed 1 twice"), std::string::npos) << error;
  EXPECT_FALSE(balance::Summarize({Json::object()}, summary, error));
  EXPECT_FALSE(balance::Summarize({}, summary, error));
}

TEST(BalancePage, IsOnePageWithItsChartsInline) {
  Json summary;
  std::string error;
  ASSERT_TRUE(balance::Summarize({Report(1, 2, 60, 10.0, 2), Report(2, 4, 60, 3.0, 1)}, summary, error)) << error;
  const std::string page = balance::BalancePage(summary);
  // Searching backwards from position 0 can match only there, so this means "starts with".
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("Kills and deaths per minute by fighter kind"), std::string::npos);
  EXPECT_NE(page.find("add Clones"), std::string::npos);
  size_t charts = 0;
  for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++charts;
  EXPECT_EQ(charts, 3u);  // fighters, placements, every metric
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos) << "nothing from outside the page";
  EXPECT_EQ(page.find("href="), std::string::npos);
}

TEST(BalanceOptions, ChecksSeedsLevelAndJobs) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // A single seed is a valid range, a reversed one is not. Merging needs at least one path and
  // can't be combined with printing runs.
  const Case cases[] = {
      {{"--seeds", "3..7"}, true},
      {{"--seeds", "5"}, true},
      {{"--seeds", "7..3"}, false},
      {{"--seeds", "a..b"}, false},
      {{"--level", "0"}, false},
      {{"--level", "2"}, true},
      {{"--jobs", "0"}, false},
      {{"--merge"}, false},
      {{"--merge", "a", "b", "--json", "x"}, true},
      {{"--bogus"}, false},
      {{"--merge", "a", "--print-runs"}, false},
  };
  for (const auto& c : cases) {
    std::string error, joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    bool help = false;
    EXPECT_EQ(balance::ParseBalanceOptions(c.args, error, help).has_value(), c.ok) << error;
  }
}

// Four short matches in worker processes, and the same four run one by one from the printed
// commands and merged: the two summaries are the same file.
TEST(BalanceProgram, MergedReportsOfPrintedRunsEqualTheParallelRun) {
  const fs::path dir = fs::temp_directory_path() / ("kelvane-balance-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string program = KELVANE_BINARY;
  const std::string common = " --level 1 --seeds 1..4 --seconds 18";
  const std::string parallel = program + " balance" + common + " --jobs 4 --json " + (dir / "parallel.json").string() +
                               " --html " + (dir / "parallel.html").string() + " > /dev/null 2>&1";
  // Zero means that the shell ran the program and it exited with success.
  ASSERT_EQ(std::system(parallel.c_str()), 0) << parallel;

  const std::string print = program + " balance" + common + " --print-runs --runs " + (dir / "runs").string() + " > " +
                            (dir / "runs.txt").string();
  ASSERT_EQ(std::system(print.c_str()), 0);
  // The printed commands write their reports here, so the folder must exist before the first one
  // runs.
  fs::create_directories(dir / "runs");
  std::ifstream lines(dir / "runs.txt");
  int commands = 0;
  // Each printed line is a complete shell command; seeds 1..4 must give four of them.
  for (std::string line; std::getline(lines, line); ++commands) ASSERT_EQ(std::system(line.c_str()), 0) << line;
  EXPECT_EQ(commands, 4);
  const std::string merge = program + " balance --merge " + (dir / "runs").string() + " --json " +
                            (dir / "merged.json").string() + " --html " + (dir / "merged.html").string() +
                            " > /dev/null 2>&1";
  ASSERT_EQ(std::system(merge.c_str()), 0);

  const std::string merged = ReadFile(dir / "merged.json");
  // ReadFile gives an empty string for a file it can't open, so without this check two missing
  // summaries would compare equal.
  EXPECT_FALSE(merged.empty());
  EXPECT_EQ(merged, ReadFile(dir / "parallel.json"));
  EXPECT_EQ(ReadFile(dir / "merged.html"), ReadFile(dir / "parallel.html"));
  const Json summary = Json::parse(merged);
  EXPECT_EQ(summary["runs"], 4);
  EXPECT_GT(MetricNamed(summary, "kills_per_minute.player")["mean"].get<double>(), 0) << "the autopilot fights";
  fs::remove_all(dir);
}

}  // namespace
