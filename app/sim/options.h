#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Upper ends of the numeric options' ranges (docs/sim.md lists them all).
constexpr double MAX_SECONDS = 1e7;  // --seconds, --level-seconds, --trace-pose
constexpr double MAX_SPEED = 1000;   // --speed

struct SimOptions {
  int scene = 0;
  double seconds = 10.0;  // game time
  uint64_t seed = 1;
  int fps = 60;
  std::string script;
  std::string trace;
  std::string report;           // where to write the match report as JSON
  std::string store;            // empty: in memory; "default": the per-install store
  std::string ads;              // simulated ad-mediation settings (app/sim/sim_services.h)
  std::string consent;          // simulated consent answer
  std::string now;              // the device's local date-time at the start, with its offset
  double tracePoseSeconds = 0;  // > 0: a player pose line at this interval of game time
  bool traceUi = false;         // write what the interface shows to the trace
  std::string dumpPhysics;      // where to write the physics and navigation dump at the end
  bool autopilot = false;       // play as a person would (see Autopilot::Play)
  int level = 1;                // the level the autopilot chooses in the main menu
  // A tour: the autopilot plays these levels in turn, going back through the main menu between
  // them; empty plays `level` alone. --level N is a tour of one.
  std::vector<int> levels;
  double levelSeconds = 0;  // game time per level of the tour; 0: an equal share of `seconds`
  double speed = 0;         // device time per wall second; 0: as fast as the machine goes
  bool progress = true;
  bool quiet = false;
  double traceStateSeconds = 0;  // > 0: camera and fighter state lines at this interval and at changes
  // Set from a recorded script's options line (app/sim/recording.h).
  bool recorded = false;
  bool personViewer = false, personConsent = false;  // the person at the window answered these
  float screenWidth = 0, screenHeight = 0;           // the interface's screen; 0: the engine's default
  int windowWidth = 0, windowHeight = 0;             // the window it was recorded in
};

// A level the autopilot can choose in the main menu.
bool IsLevelNumber(int level);

// Parses `kelvane sim` arguments (without "sim"); on failure returns nothing and sets `error`.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error, bool& help);
const char* SimUsage();

}  // namespace sim
