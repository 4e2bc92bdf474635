/*
 * Turns the argument list of `kelvane balance` into a BalanceOptions, or into an error text. One
 * pass goes through the words, and each value is checked as its option is met; rules that involve
 * two options wait until the loop is over, so the order on the command line does not matter to
 * them. RunBalance then picks its mode from the result: printRuns first, then a non-empty merge
 * list, else playing the seeds.
 */
#include "app/balance/balance_options.h"

#include "app/sim/command_line.h"
#include "app/sim/options.h"
#include "content/levels/levels.h"

namespace balance {

using sim::OptionValue;
using sim::ParseNumber;

namespace {
// NaN fails this too, since every comparison with it is false.
const std::function<bool(double)> POSITIVE = [](double x) { return x > 0; };
}  // namespace

const char* BalanceUsage() {
  return "usage: kelvane balance [options]\n"
         "Plays many seeded autopilot matches in worker processes (kelvane sim --report) and writes\n"
         "their summary as JSON and as an HTML page with charts.\n"
         "\n"
         "  --level N      the level the autopilot plays (default 1)\n"
         "  --seeds A..B   the seeds to play, A to B inclusive (default 1..8); --seeds K plays one\n"
         "  --seconds S    game time per match (default 120)\n"
         "  --fps F        frames per second of every match (default 60)\n"
         "  --ads LIST     simulated advertisements for every match, as kelvane sim --ads\n"
         "  --jobs J       matches at once (default: one per core)\n"
         "  --json FILE    the summary as JSON (default balance.json)\n"
         "  --html FILE    the summary as a page with charts (default balance.html)\n"
         "  --runs DIR     keep every match's report (seed-K.json) and log in DIR\n"
         "  --print-runs   print the matches' commands, one a line, for a batch scheduler to run;\n"
         "                 their reports go to --runs DIR (default balance-runs)\n"
         "  --merge PATH...  combine reports (files, or folders of seed-*.json) instead of playing;\n"
         "                 the summary is the same as that of one balance run over the same seeds\n"
         "  --help         this text\n";
}

std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& error,
                                                  bool& help) {
  BalanceOptions o;
  help = false;
  bool merging = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const OptionValue take(args, i, error);
    std::string v;
    // Returns at once, so words after --help are never checked, while a bad word before it has
    // already failed the parse.
    if (a == "--help" || a == "-h") {
      help = true;
      return o;
    } else if (a == "--level") {
      if (!take.Number(o.level, sim::IsLevelNumber, "a level (" + content::LevelIndexList() + ")")) return std::nullopt;
    } else if (a == "--seeds") {
      if (!take.Text(v)) return std::nullopt;
      // "3..7" gives seeds 3 to 7; "5" has no dots and is read into both ends, so it plays seed 5
      // alone.
      const size_t dots = v.find("..");
      const bool ok = dots == std::string::npos
                          ? ParseNumber(v, o.firstSeed) && ParseNumber(v, o.lastSeed)
                          : ParseNumber(v.substr(0, dots), o.firstSeed) && ParseNumber(v.substr(dots + 2), o.lastSeed);
      // The comma operator sets the error first and then returns nullopt. "7..3" ends here.
      if (!ok || o.lastSeed < o.firstSeed)
        return error = "--seeds needs A..B with whole numbers A <= B (or one seed), not '" + v + "'", std::nullopt;
    } else if (a == "--seconds") {
      if (!take.Number(o.seconds, POSITIVE, "a number of seconds > 0")) return std::nullopt;
    } else if (a == "--fps") {
      if (!take.Number(o.fps, sim::Within(1, 1000), "a whole number from 1 to 1000")) return std::nullopt;
    } else if (a == "--ads") {
      if (!take.Text(o.ads)) return std::nullopt;
    } else if (a == "--jobs") {
      if (!take.Number(o.jobs, sim::Within(1, 1024), "a whole number from 1 to 1024")) return std::nullopt;
    } else if (a == "--json") {
      if (!take.Text(o.json)) return std::nullopt;
    } else if (a == "--html") {
      if (!take.Text(o.html)) return std::nullopt;
    } else if (a == "--runs") {
      if (!take.Text(o.runs)) return std::nullopt;
    } else if (a == "--print-runs") {
      o.printRuns = true;
    } else if (a == "--merge") {
      // Stays on for the rest of the line, so paths may also follow a later option: in `--merge a
      // --json out.json b` both a and b are merged.
      merging = true;
    } else if (merging && a.rfind("--", 0) != 0) {
      o.merge.push_back(a);
    } else {
      error = "unknown option '" + a + "' (see kelvane balance --help)";
      return std::nullopt;
    }
  }
  // RunBalance sees an empty merge list as a request to play, so a bare --merge would start
  // matches if it got through.
  if (merging && o.merge.empty()) return error = "--merge needs report files or folders", std::nullopt;
  if (merging && o.printRuns) return error = "--merge and --print-runs do not go together", std::nullopt;
  return o;
}

}  // namespace balance
