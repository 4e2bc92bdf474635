/*
 * Turns the windowed game's command line into a PlayOptions. ParsePlayOptions first walks the
 * arguments once, storing the window's own options directly and collecting those shared with the
 * simulator, in their given order, into a second list. Rules that span several options are checked
 * after that loop, so options may come in any order. sim::ParseSimOptions then reads the collected
 * list, and its result is adjusted for a window. A recorded script comes last, because it
 * overrides values computed just before.
 */
#include "app/play/play_options.h"

#include <algorithm>
#include <limits>
#include <set>

#include "app/sim/command_line.h"

namespace play {

namespace {

using sim::OptionValue;

// Zero passes. NaN is refused too, since any comparison with it is false.
const std::function<bool(double)> NOT_NEGATIVE = [](double x) { return x >= 0; };

// The simulator's options that mean the same in a window; the rest (pacing, progress) do not apply.
const std::set<std::string> SIM_VALUE_OPTIONS = {
    "--scene",  "--seconds",       "--seed",       "--fps",         "--script",      "--trace",
    "--report", "--store",         "--ads",        "--consent",     "--now",         "--level",
    "--levels", "--level-seconds", "--trace-pose", "--trace-state", "--dump-physics"};
// These take no value. A name moved between this set and SIM_VALUE_OPTIONS changes whether the
// argument after it is consumed.
const std::set<std::string> SIM_FLAGS = {"--autopilot", "--trace-ui"};
// Accepted so that the same command line serves both programs; a window shows no progress anyway.
const std::set<std::string> IGNORED_FLAGS = {"--no-progress"};

}  // namespace

// The text is written by hand apart from the parser, so an option added to ParsePlayOptions needs
// its line here as well. The string is a literal, which the caller must not free.
const char* PlayUsage() {
  return "usage: kelvane play [options]\n"
         "Opens the game in a window, in real time, played with the mouse, touch or keys.\n"
         "\n"
         "  --scene N      build index to start in: 0 main menu (default), 1 arena, 2 deathmatch, 3 timed level\n"
         "  --seed K       seed of the random numbers (default 1)\n"
         "  --fps F        target frame rate (default 60)\n"
         "  --seconds S    quit after S seconds of game time (default: when the window closes)\n"
         "  --store FILE   keep stored values in this SQLite file; 'default' for the per-install store;\n"
         "                 without it values live in memory for this run only\n"
         "  --ads LIST     simulated advertisements as in kelvane sim (fill, latency, display, viewer, ...);\n"
         "                 without viewer=... the person at the window closes each advertisement\n"
         "  --consent A    consent answer as in kelvane sim (obtained, not-required, form-accept, ...);\n"
         "                 without it the consent form asks the person at the window\n"
         "  --now DATE     the device's local date-time at the start, with its offset\n"
         "  --autopilot    the autopilot plays, as in kelvane sim, shown in the window\n"
         "  --level N      the level the autopilot picks in the menu: 1 arena, 2 deathmatch, 3 timed (default 1)\n"
         "  --levels LIST  a tour of levels for the autopilot, e.g. 1,2,3 (with --seconds or --level-seconds)\n"
         "  --level-seconds S  game time per level of the tour\n"
         "  --script FILE  timed input, one JSON object per line (see docs/sim.md), shown in the window\n"
         "  --trace FILE   write the trace there, one JSON object per line (see docs/sim.md)\n"
         "  --trace-pose S also trace the player's pose every S seconds of game time\n"
         "  --trace-ui     also trace what the interface shows\n"
         "  --report FILE  write the match report as JSON there when the window closes\n"
         "  --screenshot FILE --at T  write the frame at game time T as PNG to FILE, then quit\n"
         "  --record FILE  write the session as a script that kelvane sim --script FILE (or kelvane play\n"
         "                 --script FILE) replays to the same trace; implies --fixed-step\n"
         "  --trace-state S  also trace camera and fighter states (see kelvane sim --help)\n"
         "  --inspector    open the inspector (F2) at the start; --inspect NAME opens it on that object\n"
         "  --debug-views LIST  debug views on at the start: colliders, navigation, targets (F3, F4, F5)\n"
         "  --speed X      game seconds per wall second (default 1, real time; 0 as fast as it goes,\n"
         "                 the default with --screenshot)\n"
         "  --fixed-step   every frame advances 1/fps seconds, whatever the wall clock says: the same\n"
         "                 game as kelvane sim with the same options (for reproducible screenshots)\n"
         "  --width W --height H  window size in screen points (default 1280 x 720)\n"
         "  --quiet        do not print the match report when the run ends\n"
         "  --help         this text\n"
         "\n"
         "controls: mouse or fingers on the on-screen controls; WASD or arrows hold the stick, space jumps,\n"
         "J holds attack, Esc goes to the main menu, F1 shows or hides the debug overlay, F2 the inspector,\n"
         "F3 colliders and triggers, F4 the navigation mesh and agents' paths, F5 AI targets and the aim ray;\n"
         "P pauses, N steps one frame while paused, F fast-forwards (x2, x4, x8, fastest, back);\n"
         "- and = turn the sound down and up, M mutes it\n";
}

// Failures return through the comma operator: `return error = "...", std::nullopt` first stores
// the message and then returns nothing. When a window option is repeated, the last one wins.
std::optional<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args, std::string& error, bool& help) {
  PlayOptions o;
  help = false;
  std::vector<std::string> simArgs;
  // These remember that an option was given, which its value cannot tell: `--at 0` and `--speed 1`
  // both equal the defaults.
  bool seconds = false, at = false, quiet = false, sized = false, speed = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reading a value has to move the loop index past it, otherwise the value would be taken for
    // the next option.
    const OptionValue take(args, i, error);
    std::string v;
    if (a == "--help" || a == "-h") {
      help = true;
      // Leaves before the remaining arguments and the cross-option checks, so the result may be
      // half filled and the caller has to look at `help` first. A bad option before --help still
      // fails.
      return o;
    } else if (a == "--screenshot") {
      if (!take.Text(o.screenshot)) return std::nullopt;
      if (o.screenshot.empty()) return error = "--screenshot needs a file name", std::nullopt;
    } else if (a == "--at") {
      if (!take.Number(o.at, NOT_NEGATIVE, "a game time in seconds >= 0")) return std::nullopt;
      at = true;
    } else if (a == "--width" || a == "--height") {
      sized = true;
      // A reference to the chosen field lets both options share one range check.
      int& size = a == "--width" ? o.width : o.height;
      if (!take.Number(size, sim::Within(160, 8192), "a whole number of points from 160 to 8192")) return std::nullopt;
    } else if (a == "--record") {
      if (!take.Text(o.record)) return std::nullopt;
      if (o.record.empty()) return error = "--record needs a file name", std::nullopt;
      // Frames of a fixed length, so that the replay's frames are the same frames.
      o.fixedStep = true;
    } else if (a == "--inspector") {
      o.inspector = true;
    } else if (a == "--inspect") {
      if (!take.Text(o.inspect)) return std::nullopt;
      // Naming an object implies opening the inspector, so --inspector is not needed beside it.
      o.inspector = true;
    } else if (a == "--debug-views") {
      if (!take.Text(v)) return std::nullopt;
      // A second --debug-views replaces the first list instead of adding to it.
      o.debugViews.clear();
      // Using <= gives an empty last piece its own turn, so an empty list or a trailing comma is
      // refused. For "colliders,targets" (17 characters) the first comma is at 9 and `from`
      // becomes 10; the second piece ends at 17, `from` becomes 18 and the loop stops.
      for (size_t from = 0; from <= v.size();) {
        // Without a further comma find returns npos, the largest size_t, which min turns into the
        // end of the text.
        const size_t comma = std::min(v.find(',', from), v.size());
        const std::string view = v.substr(from, comma - from);
        if (view != "colliders" && view != "navigation" && view != "targets")
          return error = "--debug-views needs colliders, navigation or targets joined by commas, not '" + v + "'",
                 std::nullopt;
        o.debugViews.push_back(view);
        from = comma + 1;
      }
    } else if (a == "--fixed-step") {
      o.fixedStep = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (IGNORED_FLAGS.count(a)) {
      continue;
    } else if (a == "--speed") {
      if (!take.Number(o.speed, NOT_NEGATIVE, "game seconds per wall second >= 0 (0: as fast as it goes)"))
        return std::nullopt;
      speed = true;
    } else if (SIM_FLAGS.count(a)) {
      simArgs.push_back(a);
    } else if (SIM_VALUE_OPTIONS.count(a)) {
      if (!take.Text(v)) return std::nullopt;
      seconds = seconds || a == "--seconds";
      // Name and value travel as two arguments, just as they were typed; what the value may be is
      // left to ParseSimOptions.
      simArgs.push_back(a);
      simArgs.push_back(v);
    } else {
      error = "unknown option '" + a + "' (see kelvane play --help)";
      return std::nullopt;
    }
  }
  // Both checks wait for the end of the loop, since --at may stand before or after --screenshot.
  if (at && o.screenshot.empty()) return error = "--at needs --screenshot FILE", std::nullopt;
  if (!o.screenshot.empty() && !at)
    return error = "--screenshot needs --at T, the game time to take it at", std::nullopt;
  // A screenshot runs up to its moment as fast as the machine goes, unless told otherwise.
  if (!o.screenshot.empty() && !speed) o.speed = 0;
  // The loop has already returned on --help, so this only completes the call and is not read
  // afterwards.
  bool simHelp = false;
  auto parsed = sim::ParseSimOptions(simArgs, error, simHelp);
  if (!parsed) return std::nullopt;
  o.sim = *parsed;
  // An infinite length means that game time alone does not end the run. A recorded script keeps
  // the length that came out of the parse.
  if (!seconds && !o.sim.recorded) o.sim.seconds = std::numeric_limits<double>::infinity();
  // Both are set after the copy of the parsed options, which would overwrite them. --quiet was
  // held back in the loop for this reason.
  o.sim.progress = false;
  o.sim.quiet = quiet;
  // With an autopilot or a script playing, the person is not asked, even where no viewer or
  // consent answer was given.
  const bool othersPlay = o.sim.autopilot || !o.sim.script.empty();
  o.personViewer = !othersPlay && o.sim.ads.find("viewer=") == std::string::npos;
  // Has to be read before the consent gets its default below; afterwards the text is no longer
  // empty and the person would not be asked.
  o.personConsent = !othersPlay && o.sim.consent.empty();
  // The form is needed; the person's click decides how it ends.
  if (o.personConsent) o.sim.consent = "form-accept";
  // Must stay behind the two person flags above, because it replaces them with the recorded ones.
  if (o.sim.recorded) {
    // A recording replays in its own frames, window size and with its person's answers.
    o.fixedStep = true;
    o.personViewer = o.sim.personViewer;
    o.personConsent = o.sim.personConsent;
    // Either --width or --height keeps the recorded size out entirely: `--width 1000` alone gives
    // 1000 x 720. A recording without a positive size leaves the defaults.
    if (!sized && o.sim.windowWidth > 0 && o.sim.windowHeight > 0) {
      o.width = o.sim.windowWidth;
      o.height = o.sim.windowHeight;
    }
  }
  return o;
}

}  // namespace play
