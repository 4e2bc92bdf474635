/*
 * Turns the arguments of `kelvane sim` into a SimOptions, or into an error text that names the
 * option at fault. ParseSimOptions first checks the encoding of the whole list, then walks it once
 * from left to right, and last runs the checks that need several options together. A script that
 * is a recording goes through ApplyRecordedOptions, which calls ParseSimOptions again on the
 * arguments stored in that file and copies the result over the command line's values. The service
 * options are checked after that, so they are the ones the run will really use.
 */
#include "app/sim/options.h"

#include "app/sim/command_line.h"
#include "app/sim/recording.h"
#include "app/sim/sim_services.h"
#include "content/levels/levels.h"

namespace sim {

namespace {
// Shared by the options whose range is AboveUpTo(0.0, MAX_SECONDS). The 1e7 is written out by
// hand, so a change to MAX_SECONDS must be made here and in the message of --seconds too.
const char* const PERIOD = "a number of seconds > 0, up to 1e7";
}  // namespace

// Also serves as the check that --level passes to its number reader, so the accepted levels follow
// the content table and not a fixed range.
bool IsLevelNumber(int level) { return content::FindLevel(level) != nullptr; }

// The pieces join into one string literal, so the pointer stays valid for the whole run and nobody
// frees it. Defaults and ranges are typed in by hand: a change to SimOptions, or to a range in
// ParseSimOptions, must be repeated here.
const char* SimUsage() {
  return "usage: kelvane sim [options]\n"
         "Runs a scene headless at a fixed frame time and writes what happens as a trace.\n"
         "\n"
         "  --scene N      build index to load: 0 main menu, 1 arena, 2 deathmatch, 3 timed level (default 0)\n"
         "  --seconds S    game time to run, in seconds (default 10)\n"
         "  --seed K       seed of the random numbers (default 1); same seed and inputs give the same trace\n"
         "  --fps F        frames per second; each frame is 1/F seconds (default 60)\n"
         "  --script FILE  timed input, one JSON object per line (see docs/sim.md); a recording made by\n"
         "                 kelvane play --record brings its own scene, seed and options and replays exactly\n"
         "  --trace FILE   write the trace there, one JSON object per line\n"
         "  --autopilot    play as a person would: in the menu tap the --level button; in a level put on\n"
         "                 a costume, fetch weapons, run through gates, take flags, aim and shoot;\n"
         "                 a control the script holds is left to the script until it lets go, and a\n"
         "                 script's {\"do\": \"autopilot\", \"level\": N or \"menu\"} changes its plan\n"
         "  --level N      the level the autopilot picks in the menu: 1 arena, 2 deathmatch, 3 timed (default 1)\n"
         "  --levels LIST  a tour (implies --autopilot): the levels in turn, e.g. 1,2,3 or all, each for an equal\n"
         "                 share of --seconds; between them the autopilot taps the level's menu button\n"
         "                 (or the big board's) and then the next level's button in the main menu\n"
         "  --level-seconds S  game time for each level of the tour instead of an equal share; after\n"
         "                 the last level the tour starts again from the first\n"
         "  --speed X      pace of the run: 0 as fast as the machine goes (default), 1 real time,\n"
         "                 2 twice real time, 0.5 half; the device clock then follows the wall clock\n"
         "  --trace-pose S also trace the player's pose every S seconds of game time\n"
         "  --trace-ui     also trace what the interface shows: texts, images, sliders (see docs/sim.md)\n"
         "  --trace-state S  also trace the camera's mode and blend and each fighter's scale, yaw, pitch\n"
         "                 and animator, every S seconds of game time and whenever a state changes\n"
         "  --report FILE  also write the match report as JSON there\n"
         "  --store FILE   keep stored values in this SQLite file; 'default' for the per-install store;\n"
         "                 without it values live in memory for this run only\n"
         "  --ads LIST     simulated advertisements, key=value pairs joined by commas: fill, int-fill,\n"
         "                 rv-fill, banner-fill (0 to 1), latency, init, display (seconds), viewer\n"
         "                 (watch, close, fail), revenue (USD, -1 unknown), rewards, country, seed\n"
         "  --consent A    consent answer: obtained (default), not-required, form-accept,\n"
         "                 form-decline(d), form-error, error\n"
         "  --now DATE     the device's local date-time at the start, with its offset\n"
         "                 (default 2025-01-01T12:00:00+00:00), e.g. 2024-05-01T14:03:07+03:00\n"
         "  --dump-physics FILE  at the end, write the colliders, trigger pairs, navigation mesh and\n"
         "                 agents there as JSON\n"
         "  --no-progress  print no progress while running\n"
         "  --quiet        print neither progress nor the summary\n"
         "  --help         this text\n";
}

// Starts from the defaults of SimOptions, and a repeated option overwrites its earlier value:
// `--fps 30 --fps 60` runs at 60.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
  SimOptions o;
  help = false;
  // Every text ends up in messages, the trace or file names: none may carry broken UTF-8.
  for (size_t i = 0; i < args.size(); ++i) {
    if (IsValidUtf8(args[i])) continue;
    // Decides how to name the bad argument without printing its bytes. After `--trace`, a broken
    // value gives "--trace: its value is not valid UTF-8"; elsewhere the position is given,
    // counted from 1. Quoting args[i - 1] is possible because the loop has already passed it as
    // valid.
    const bool isValue = i > 0 && args[i - 1].rfind("--", 0) == 0 && args[i].rfind("--", 0) != 0;
    error = (isValue ? args[i - 1] + ": its value" : "argument " + std::to_string(i + 1)) + " is not valid UTF-8";
    return std::nullopt;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The loop steps by one argument, so an option's value has to be consumed through `take`;
    // otherwise the next round would read it as an option of its own.
    const OptionValue take(args, i, error);
    std::string v;
    if (a == "--help" || a == "-h") {
      // Help ends the parse at once: later arguments are not looked at and the checks after the
      // loop do not run. The caller must therefore test `help` before it uses the options.
      help = true;
      return o;
    } else if (a == "--scene") {
      if (!take.Number(o.scene, {}, "a whole number")) return std::nullopt;
    } else if (a == "--seconds") {
      if (!take.Number(o.seconds, Within(0.0, MAX_SECONDS), "a number of seconds from 0 to 1e7")) return std::nullopt;
    } else if (a == "--seed") {
      if (!take.Number(o.seed, {}, "a whole number >= 0")) return std::nullopt;
    } else if (a == "--fps") {
      if (!take.Number(o.fps, Within(1, 1000), "a whole number from 1 to 1000")) return std::nullopt;
    } else if (a == "--script") {
      if (!take.Text(o.script)) return std::nullopt;
    } else if (a == "--trace") {
      if (!take.Text(o.trace)) return std::nullopt;
    } else if (a == "--report") {
      if (!take.Text(o.report)) return std::nullopt;
    } else if (a == "--store") {
      if (!take.Text(o.store)) return std::nullopt;
    } else if (a == "--ads") {
      if (!take.Text(o.ads)) return std::nullopt;
    } else if (a == "--consent") {
      if (!take.Text(o.consent)) return std::nullopt;
    } else if (a == "--now") {
      if (!take.Text(o.now)) return std::nullopt;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--level") {
      if (!take.Number(o.level, IsLevelNumber, "a level (" + content::LevelIndexList() + ")")) return std::nullopt;
    } else if (a == "--levels") {
      if (!take.Text(v)) return std::nullopt;
      // A second --levels replaces the first tour instead of adding to it.
      o.levels.clear();
      // "all": every level of the table, in build-index order.
      if (v == "all")
        for (int i = 0; i < content::LevelCount(); ++i) o.levels.push_back(content::LevelAt(i).buildIndex);
      size_t from = 0;
      // Skipped for "all", otherwise run at least once. For "1,3" the first comma is at 1, so the
      // item is "1" and `from` becomes 2; no comma follows, so the item is "3" and the loop ends.
      // A trailing comma leaves one last empty item, which goes through the same check. Repeated
      // levels are kept, in the order given.
      while (v != "all") {
        const size_t comma = v.find(',', from);
        const std::string item = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int level = 0;
        // The comma operator sets `error` first and then yields the empty result, so a single
        // return statement does both.
        if (!ParseNumber(item, level) || !content::FindLevel(level))
          return error = "--levels needs levels (" + content::LevelIndexList() + ") joined by commas, not '" + v + "'",
                 std::nullopt;
        o.levels.push_back(level);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      o.autopilot = true;
    } else if (a == "--level-seconds") {
      if (!take.Number(o.levelSeconds, AboveUpTo(0.0, MAX_SECONDS), PERIOD)) return std::nullopt;
    } else if (a == "--speed") {
      // Here 0 is a real choice, as fast as possible, so the range includes it. The period options
      // leave 0 out because in SimOptions it means that they were not given.
      if (!take.Number(o.speed, Within(0.0, MAX_SPEED), "a number from 0 to 1000 (0 as fast as possible, 1 real time)"))
        return std::nullopt;
    } else if (a == "--trace-pose") {
      if (!take.Number(o.tracePoseSeconds, AboveUpTo(0.0, MAX_SECONDS), PERIOD)) return std::nullopt;
    } else if (a == "--trace-state") {
      if (!take.Number(o.traceStateSeconds, AboveUpTo(0.0, MAX_SECONDS), PERIOD)) return std::nullopt;
    } else if (a == "--trace-ui") {
      o.traceUi = true;
    } else if (a == "--dump-physics") {
      if (!take.Text(o.dumpPhysics)) return std::nullopt;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (a == "--quiet") {
      o.quiet = true;
      // Quiet implies no progress. Nothing sets `progress` back to true, so the order of --quiet
      // and --no-progress does not matter.
      o.progress = false;
    } else {
      error = "unknown option '" + a + "' (see kelvane sim --help)";
      return std::nullopt;
    }
  }
  // Tested after the loop so that --level-seconds may stand before or after --levels.
  if (o.levelSeconds > 0 && o.levels.empty()) return error = "--level-seconds needs a tour (--levels)", std::nullopt;
  // A recording wins over the command line: with `--seed 5` and a recording made with seed 7, the
  // run uses 7. A script without an options line changes nothing.
  if (!o.script.empty() && !ApplyRecordedOptions(o, error)) return std::nullopt;
  if (!CheckServiceOptions(o, error)) return std::nullopt;
  return o;
}

}  // namespace sim
